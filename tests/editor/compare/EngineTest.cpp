// The comparison run against small dumps on disk: matching rules, the
// compared range, the limits, the log and every way out closing what it opened.
#include "CompareFixture.h"

#include "compare/SimCompare.h"
#include "nsim/core/HandleMap.h"
#include "nsim/core/StateCode.h"

namespace {

// Holds one temporary directory and one argument set per test. The arguments start at the defaults
// of SCompareArgs, which the expected numbers here rest on: a cycle of 100 with strobes at 90,
// 190, 290 and so on, and a strobe width of 10.
class CompareEngine : public ::testing::Test
{
  protected:
    // Writes the pair and points the arguments at it.
    void pair(const std::string& golden, const std::string& compare)
    {
        // The names are fixed, so a second call in the same test overwrites the earlier dumps and
        // sends the log to the same path.
        args.golden = dir.file("golden.vcd");
        args.compare = dir.file("compare.vcd");
        args.log = dir.file("run.log");
        writeAll(args.golden, golden);
        writeAll(args.compare, compare);
    }
    TempDir dir;
    SCompareArgs args;
};

// Builds the header a log must have from the same arguments the run gets, so changed arguments
// need no new expected text. It starts at the second line because logBody drops the first. The
// signal choice is fixed text, so it fits runs over all signals and not those that use a port
// file.
std::string header(const SCompareArgs& a, bool window)
{
    std::string s;
    s += "# Golden Simulation Output File: " + a.golden + "\n";
    s += "# Compare Simulation Output File: " + a.compare + "\n";
    s += "# Simulation Comparison Log File: " + a.log + "\n";
    s += "# Signals Being Compared: All Signals\n";
    s += std::string("# Compare Mode: ") + (window ? "Window" : "Edge") + "\n";
    s += "# Time Scale Factor: " + a.scale + "\n";
    s += "# Cycle Time: " + std::to_string(a.cycle) + "\n";
    s += "# Strobe Time: " + std::to_string(a.strobe) + "\n";
    // Edge mode logs no width line, which the window test checks as well.
    if (window)
        s += "# Strobe Width: " + std::to_string(a.width) + "\n";
    s += "# Compare Start Time: " + std::to_string(a.start) + "\n";
    s += "# Compare Stop Time: " + a.stop + "\n";
    s += "# Maximum Mismatches: " + std::to_string(a.max) + "\n\n";
    return s;
}

} // namespace

// The rule is one-sided: x, -, u and w in the golden value accept any compare bit, while z must be
// met by z. So golden x1 accepts 01, but golden 01 rejects x1. The values hold from 0 to 300, so
// the strobes at 90, 190 and 290 all give the same verdict and a case counts either 0 or 3
// mismatches.
TEST_F(CompareEngine, GoldenDontCareCharactersMatchAnything)
{
    struct Case
    {
        const char *golden, *compare;
        bool mismatch;
    };
    const Case cases[] = {
        {"x1", "01", false}, {"01", "x1", true}, {"-1", "11", false}, {"u0", "10", false},
        {"w0", "00", false}, {"z1", "01", true}, {"10", "10", false}, {"1x", "1z", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.golden) + " vs " + c.compare);
        pair(vcdText({"2 a"}, std::string("#0\nb") + c.golden + " !\n#300\n"),
             vcdText({"2 a"}, std::string("#0\nb") + c.compare + " !\n#300\n"));
        const SCompareResult r = runCompare(args);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.comparisons, 3);
        EXPECT_EQ(r.mismatches, c.mismatch ? 3 : 0);
    }
}

// At 90 both signals agree. At 190 golden a has been 1 since 100 while compare a rises at 195, and
// b is 0101 against 0111, which makes two records. At 290 a agrees again and b still differs. Two
// signals over three cycles make 6 comparisons.
TEST_F(CompareEngine, LogListsRecordsInTimeAndListOrderWithTotals)
{
    pair(vcdText({"1 a", "4 b"}, "#0\n0!\nb0000 \"\n#100\n1!\nb0101 \"\n#300\n"),
         vcdText({"1 a", "4 b"}, "#0\n0!\nb0000 \"\n#150\nb0111 \"\n#195\n1!\n#300\n"));
    const SCompareResult r = runCompare(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(logBody(args.log),
              header(args, false) +
                  "Mismatch for \"/top/a\" at Time 190 -- Simulated (0) Expected (1)\n"
                  "Mismatch for \"/top/b\" at Time 190 -- Simulated (0111) Expected (0101)\n"
                  "Mismatch for \"/top/b\" at Time 290 -- Simulated (0111) Expected (0101)\n"
                  "\n"
                  "Number of Warnings: 0\n"
                  "Number of Mismatches: 3\n"
                  "Number of Comparisons Made: 6\n");
    // logBody cuts this line off, so its fixed beginning is checked here and the text after "run
    // on" is left open.
    EXPECT_EQ(readAll(args.log).rfind("# Log File for Simulation Output Comparison run on ", 0), 0u);
}

// The number of cycles is the count of whole cycles between start and stop, where the stop is no
// later than the end of the shorter dump. With one signal, comparisons equal cycles.
TEST_F(CompareEngine, RangeLimits)
{
    // Golden data ends at 1000, compare data at 500.
    const std::string golden = vcdText({"1 a"}, "#0\n0!\n#1000\n1!\n");
    const std::string compare = vcdText({"1 a"}, "#0\n0!\n#500\n1!\n");
    struct Case
    {
        const char* what;
        long start;
        const char* stop;
        long max;
        long comparisons;
    };
    // With a cycle of 100, data up to 500 gives 5 cycles and a stop of 300 gives 3. From 250 to
    // 320 there are 70 units, less than one cycle, so nothing is compared. No case mismatches: the
    // compare signal rises at 500, after the last strobe at 490.
    const Case cases[] = {
        {"End of File takes the earlier end", 0, "End of File", 200, 5},
        {"any case of End of File", 0, "eNd Of fIlE", 200, 5},
        {"a stop before the data ends", 0, "300", 200, 3},
        {"a stop before start + cycle compares nothing", 250, "320", 200, 0},
        {"a start after the data compares nothing", 2000, "End of File", 200, 0},
        {"a maximum of 0 stops before the first cycle", 0, "End of File", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pair(golden, compare);
        // The arguments live on between cases, so all three are set again on each pass.
        args.start = c.start;
        args.stop = c.stop;
        args.max = c.max;
        const SCompareResult r = runCompare(args);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.comparisons, c.comparisons);
        EXPECT_EQ(r.mismatches, 0);
    }
    // N < 1: the header and zero totals, nothing else.
    pair(golden, compare);
    // The last case left a start of 0 and a maximum of 0, so the short range has to be set up
    // again before its log is read.
    args.start = 250;
    args.stop = "320";
    args.max = 200;
    ASSERT_TRUE(runCompare(args).ok);
    EXPECT_EQ(logBody(args.log), header(args, false) + "Number of Warnings: 0\nNumber of Mismatches: 0\n"
                                                       "Number of Comparisons Made: 0\n");
}

// All three signals differ at the first strobe. With a maximum of 2, a and b are counted and
// logged; c is still compared but is neither counted nor logged.
TEST_F(CompareEngine, MaximumStopsCountingWithinTheCycle)
{
    pair(vcdText({"1 a", "1 b", "1 c"}, "#0\n0!\n0\"\n0#\n#500\n"),
         vcdText({"1 a", "1 b", "1 c"}, "#0\n1!\n1\"\n1#\n#500\n"));
    args.max = 2;
    const SCompareResult r = runCompare(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.mismatches, 2);
    EXPECT_EQ(r.comparisons, 3); // the cycle is finished, the next one not started
    const std::string log = logBody(args.log);
    EXPECT_NE(log.find("\"/top/b\" at Time 90"), std::string::npos);
    EXPECT_EQ(log.find("\"/top/c\""), std::string::npos);
}

// The write at 195 repeats the value 0 and is not reported; the change to 1 at 197 is, as it lies
// between 190 and 200. The change at 300 falls exactly where the window of the strobe at 290 ends
// and does not count, so the total stays at 1.
TEST_F(CompareEngine, WindowModeReportsUnstableOutputsEdgeModeNever)
{
    // The compare output changes 5 ns after the strobe at 190: inside a width of 10.
    const std::string golden = vcdText({"1 a"}, "#0\n0!\n#400\n");
    const std::string compare = vcdText({"1 a"}, "#0\n0!\n#195\n0!\n#197\n1!\n#300\n0!\n#400\n");
    pair(golden, compare);
    args.mode = NWave::SimCompWindow;
    SCompareResult r = runCompare(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.unstable, 1);
    std::string log = logBody(args.log);
    EXPECT_NE(log.find("# Strobe Width: 10\n"), std::string::npos);
    EXPECT_NE(log.find("Output is unstable for \"/top/a\" at Time 197\n"), std::string::npos);
    EXPECT_NE(log.find("Number of Unstable Output Transitions Detected: 1\n"), std::string::npos);

    // The same dumps and log path are used again, so the missing window lines also show that a run
    // replaces the old log instead of adding to it.
    args.mode = NWave::SimCompEdge;
    r = runCompare(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.unstable, 0);
    log = logBody(args.log);
    EXPECT_EQ(log.find("unstable"), std::string::npos);
    EXPECT_EQ(log.find("Unstable"), std::string::npos);
    EXPECT_EQ(log.find("Strobe Width"), std::string::npos);
}

// A signal found on one side is warned about and left out of the comparison. The shared signal
// over two cycles gives 2 comparisons, and the two unmatched names give 2 warnings.
TEST_F(CompareEngine, SignalsOfOneFileOnlyAreWarnedOnce)
{
    pair(vcdText({"1 both", "1 goldenOnly"}, "#0\n0!\n0\"\n#200\n"),
         vcdText({"1 both", "1 compareOnly"}, "#0\n0!\n0\"\n#200\n"));
    const SCompareResult r = runCompare(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.warnings, 2);
    EXPECT_EQ(r.comparisons, 2);
    const std::string log = logBody(args.log);
    const std::string goldenWarning =
        "Warning -- Signal Name \"/top/compareOnly\" not found in the golden simulation output file (" +
        args.golden + ")\n";
    EXPECT_NE(
        log.find("Warning -- Signal Name \"/top/goldenOnly\" not found in the compare simulation output "
                 "file (" +
                 args.compare + ")\n"),
        std::string::npos);
    ASSERT_NE(log.find(goldenWarning), std::string::npos);
    // The first and the last place of the text are the same, so it occurs once.
    EXPECT_EQ(log.find(goldenWarning), log.rfind(goldenWarning));
    EXPECT_NE(log.find("\nNumber of Warnings: 2\n"), std::string::npos);
}

// The port list is read from golden.prt, next to golden.vcd. An inout port counts as an output
// too. Both "in" and "other" differ between the dumps, so a wrongly chosen signal would show up as
// mismatches.
TEST_F(CompareEngine, PortFileChoosesTheSignals)
{
    pair(vcdText({"1 in", "1 out", "1 io", "1 other", "1 gone"}, "#0\n0!\n0\"\n0#\n0$\n0%\n#200\n"),
         vcdText({"1 in", "1 out", "1 io", "1 other"}, "#0\n1!\n0\"\n0#\n1$\n#200\n"));
    writeAll(dir.file("golden.prt"), "PORTFILE 1\ninput /top/in\noutput /top/out /top/gone /top/nowhere\n"
                                     "inout /top/io\n");
    args.choice = NWave::SimCompPrimaryOutputs;
    SCompareResult r = runCompare(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.comparisons, 4); // out and io over two cycles
    EXPECT_EQ(r.mismatches, 0);
    EXPECT_EQ(r.warnings, 3); // gone (compare), nowhere (golden and compare)
    EXPECT_NE(logBody(args.log).find("# Signals Being Compared: Primary Outputs\n"), std::string::npos);

    // Inputs join the outputs: in, out and io over two cycles make 6 comparisons.
    args.choice = NWave::SimCompPrimaryIOs;
    r = runCompare(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.comparisons, 6);
    EXPECT_EQ(r.mismatches, 2); // in differs in both cycles; other is no port

    // Without the port file the run must fail, since the choice still asks for ports.
    std::remove(dir.file("golden.prt").c_str());
    r = runCompare(args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Can not read input ports from golden file: " + args.golden);
}

// Each case spoils one argument of a good set and expects a fixed error text. The group and signal
// counts must then be back at their starting values, which shows that a failed run released what
// it had connected.
TEST_F(CompareEngine, FailuresSayWhatAndLeaveNothingOpen)
{
    const std::string ok = vcdText({"1 a"}, "#0\n0!\n#200\n");
    pair(ok, ok);
    // Taken before the first run and compared as a baseline, so entries that other tests left in
    // these global maps do no harm.
    const int groups = NSim::g_groupMap.Count();
    const int signalCount = NSim::g_signalMap.Count();
    struct Case
    {
        const char* what;
        std::function<void(SCompareArgs&)> change;
        std::string error;
        bool logWritten;
    };
    const std::string missingDir = dir.file("no/such/dir/run.log");
    const std::string notADump = dir.file("notes.vcd");
    writeAll(notADump, "this is no dump\n");
    // The expected flags fix an order: the log is opened and its first line written before the
    // dumps are connected and before cycle, scale and stop are rejected. A log that can not be
    // opened is thus the one failure here that leaves no file.
    const Case cases[] = {
        {"log", [&](SCompareArgs& a) { a.log = missingDir; }, "Can not open the log file: " + missingDir,
         false},
        {"golden", [&](SCompareArgs& a) { a.golden = notADump; },
         "Can not connect to SDS group for golden file: " + notADump, true},
        {"compare", [&](SCompareArgs& a) { a.compare = notADump; },
         "Can not connect to SDS group for compare file: " + notADump, true},
        {"cycle", [](SCompareArgs& a) { a.cycle = 0; }, "Cycle Time must be greater than 0", true},
        {"scale", [](SCompareArgs& a) { a.scale = "fortnight"; }, "Unknown time scale factor: fortnight",
         true},
        {"stop", [](SCompareArgs& a) { a.stop = "soon"; },
         "Compare Stop Time should be decimal integer or \"End of File\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCompareArgs a = args;
        c.change(a);
        // Removes the log of the case before, which would otherwise pass the check for a written
        // log.
        std::remove(a.log.c_str());
        const SCompareResult r = runCompare(a);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(NSim::g_groupMap.Count(), groups);
        EXPECT_EQ(NSim::g_signalMap.Count(), signalCount);
        if (c.logWritten) {
            EXPECT_EQ(readAll(a.log).rfind("# Log File for Simulation Output Comparison", 0), 0u);
        }
    }
    // The unchanged arguments must still work after all the failures, and a successful run has to
    // give its groups back too.
    const SCompareResult r = runCompare(args);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(NSim::g_groupMap.Count(), groups);
}
