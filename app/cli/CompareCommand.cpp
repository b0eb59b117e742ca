/*
 * Turns the words after "compare" into one cycle-by-cycle comparison run and an exit code. The
 * arguments are first collected as text and then checked (files, choices, numbers, times against
 * each other), so a bad command line ends with code 2 before any simulation data is loaded. The
 * golden file is then connected to supply the default time unit and stays connected while
 * CompareSimulationOutputs writes the log. The connection is released on success and failure
 * alike, and the log after its header is echoed to stdout.
 */
#include "CompareCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "compare/SimCompare.h"
#include "nsim/core/SdsApi.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"
#include "nsim/util/Units.h"
#include "resources/CompareStrings.h"

namespace S = NWave::CompareStr;

// The callers print this through a %s argument and not as the format itself, so the percent sign
// in "90%" comes out as it stands.
const char* const kCompareUsage =
    "  compare GOLDEN COMPARE --log FILE [options]\n"
    "               compare a simulation output with a golden one cycle by cycle, write\n"
    "               the comparison log and print its records and totals; exit 0 without\n"
    "               mismatches, 1 with mismatches, 2 on failure\n"
    "     --signals all|outputs|ios   signals compared (default all; outputs and ios\n"
    "                                 read the golden file's .prt port file)\n"
    "     --mode edge|window          strobe at one point, or also report outputs that\n"
    "                                 change within the strobe width (default edge)\n"
    "     --cycle N    cycle time (default 100)\n"
    "     --strobe N   strobe time within each cycle (default 90% of the cycle)\n"
    "     --width N    strobe width in window mode (default cycle - strobe)\n"
    "     --start N    compare start time (default 0)\n"
    "     --stop N|end compare stop time (default end: the earlier end of the two files)\n"
    "     --max N      stop after N mismatches (default 200)\n"
    "     --scale UNIT time unit of all the times above (default the golden file's)\n";

namespace {

bool isFile(const std::string& path)
{
    // The error_code overload reports a missing or unreachable path as false where the other one
    // would throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

int Fail(const std::string& msg)
{
    std::fprintf(stderr, "pellivar-cli compare: %s\n", msg.c_str());
    return 2;
}

// Accepts digits only, so an empty text, a sign, a space or a unit ("-5", "10ns") is refused
// before the conversion, and the numbers read here cannot be typed as negative.
bool ReadCount(const std::string& text, long& out)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return NSim::strtolong(text, &out) != 0;
}

// The log's records and totals: everything after the header's empty line.
void PrintRecords(const std::string& log)
{
    std::ifstream in(log);
    std::string line;
    // Set by the first empty line, which is itself not printed; later empty lines belong to the
    // body and are. A log without an empty line prints nothing.
    bool body = false;
    while (std::getline(in, line)) {
        if (body)
            std::printf("%s\n", line.c_str());
        else if (line.empty())
            body = true;
    }
}

} // namespace

int RunCompareCommand(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    std::string log, signals = "all", mode = "edge", stop = "end", scale;
    // The defaults are texts so that they pass through the same checks as typed values. Strobe and
    // width start empty because their defaults depend on the cycle, which is not known until the
    // loop ends.
    std::string cycleText = "100", strobeText, widthText, startText = "0", maxText = "200";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::printf("usage: pellivar-cli\n%s", kCompareUsage);
            return 0;
        }
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            if (i + 1 >= args.size())
                return Fail(a + " needs a value");
            // The next argument is taken as the value whatever it looks like, and the increment
            // keeps the loop from reading it again. An option given twice keeps its last value.
            const std::string& v = args[++i];
            if (a == "--log")
                log = v;
            else if (a == "--signals")
                signals = v;
            else if (a == "--mode")
                mode = v;
            else if (a == "--cycle")
                cycleText = v;
            else if (a == "--strobe")
                strobeText = v;
            else if (a == "--width")
                widthText = v;
            else if (a == "--start")
                startText = v;
            else if (a == "--stop")
                stop = v;
            else if (a == "--max")
                maxText = v;
            else if (a == "--scale")
                scale = v;
            else
                return Fail("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2)
        return Fail("needs a GOLDEN and a COMPARE file");
    if (log.empty())
        return Fail("needs --log FILE");
    const std::string& golden = files[0];
    const std::string& compare = files[1];
    if (!isFile(golden))
        return Fail(std::string(S::kNoGoldenFile) + ": " + golden);
    if (!isFile(compare))
        return Fail(std::string(S::kNoCompareFile) + ": " + compare);

    int signalChoice = 0;
    if (signals == "all")
        signalChoice = NWave::SimCompAllSignals;
    else if (signals == "outputs")
        signalChoice = NWave::SimCompPrimaryOutputs;
    else if (signals == "ios")
        signalChoice = NWave::SimCompPrimaryIOs;
    else
        return Fail("--signals takes all, outputs or ios");
    // Comparing all signals does not need the port file, so its absence counts only for outputs
    // and ios.
    if (signalChoice != NWave::SimCompAllSignals && !isFile(NSim::buildFileName(golden, "prt")))
        return Fail(std::string(S::kNoPortFile) + ": " + NSim::buildFileName(golden, "prt"));
    int compareMode = 0;
    if (mode == "edge")
        compareMode = NWave::SimCompEdge;
    else if (mode == "window")
        compareMode = NWave::SimCompWindow;
    else
        return Fail("--mode takes edge or window");

    long cycle = 0, strobe = 0, width = 0, start = 0, max = 0;
    if (!ReadCount(cycleText, cycle) || cycle <= 0)
        return Fail("--cycle needs a whole number greater than 0");
    // The default is 90% of the cycle, cut to a whole number: a cycle of 100 strobes at 90, a
    // cycle of 5 at 4 (from 4.5).
    if (strobeText.empty())
        strobe = static_cast<long>(static_cast<double>(cycle) * 0.9);
    else if (!ReadCount(strobeText, strobe))
        return Fail("--strobe needs a whole number");
    // The default width fills the rest of the cycle, 10 for cycle 100 and strobe 90. A strobe
    // beyond the cycle makes it negative here, and the strobe check below then ends the run.
    if (widthText.empty())
        width = cycle - strobe;
    else if (!ReadCount(widthText, width))
        return Fail("--width needs a whole number");
    if (!ReadCount(startText, start))
        return Fail("--start needs a whole number");
    if (!ReadCount(maxText, max))
        return Fail("--max needs a whole number");
    if (strobe > cycle)
        return Fail(S::kStrobeCycle);
    // The window has to close within its own cycle: strobe 90 with width 20 ends at 110 and is
    // refused for a cycle of 100. Edge mode skips this test, as it strobes at a single point.
    if (compareMode == NWave::SimCompWindow && strobe + width > cycle)
        return Fail(S::kStrobeWidthCycle);
    std::string stopText = stop;
    long stopNumber = 0;
    // Both spellings of the end become the one constant that the comparison receives. A number is
    // parsed only to validate it; the stop time is passed on as text.
    if (stop == "end" || NSim::equalsNoCase(stop, S::kEndOfFile))
        stopText = S::kEndOfFile;
    else if (!ReadCount(stop, stopNumber))
        return Fail("--stop needs a whole number or end");

    if (!scale.empty() && NSim::unitStringToNum(scale) <= 0.0)
        return Fail("--scale needs a time unit such as ns or 10ps");

    // The golden file stays loaded for the run, which shares it: its
    // resolution is the default scale without reading the file twice.
    const int group = NSim::openGroup();
    const int data = group ? NSim::connectData(group, golden, 0) : 0;
    // The resolution is asked for only with a valid handle. An empty scale after this line means
    // the golden file gave no unit, which the branch below reports as a connection failure.
    if (scale.empty() && (!data || !NSim::getDataResolution(data, scale)))
        scale.clear();
    std::string error;
    long mismatches = 0, comparisons = 0, warnings = 0, unstable = 0;
    bool ok = false;
    if (scale.empty())
        error = std::string(S::kConnectGolden) + golden;
    else
        ok = CompareSimulationOutputs(nullptr, golden, compare, signalChoice, compareMode, 0, max, scale,
                                      start, stopText, cycle, strobe, width, log, error, mismatches,
                                      comparisons, warnings, unstable, nullptr);
    // Released in reverse order of opening, data before group, and ahead of the test of ok so that
    // a failed run cleans up too.
    if (data)
        NSim::disconnectData(group, data);
    if (group)
        NSim::closeGroup(group);
    NSim::closeUnconnectedData();
    if (!ok)
        return Fail(error);
    PrintRecords(log);
    return mismatches > 0 ? 1 : 0;
}
