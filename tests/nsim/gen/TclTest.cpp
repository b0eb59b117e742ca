/*
 * Runs Tcl scripts that drive signals and checks the events, error texts and region lengths that
 * result. The runner is called directly on a fixed pair of signals, with the parameterized tests
 * covering both values of the isolate limit. The generator tests put such scripts into a
 * CStimGenSet, where a CCustomStimGen refers to its code by index and supplies start, stop and
 * cycle time. expandRange then cuts out what one signal shows within a time window. Expected
 * events are compared as text, as time:value pairs separated by spaces.
 */
#include "TimeCode.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>

#include "nsim/core/Group.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/gen/TclRunner.h"

using namespace NSim;

namespace {

// Error texts in the tests depend on this list: a name outside it, such as q, is reported as not
// being a signal of the generator.
const std::vector<STclSignal> kSigs = {{"a", 1}, {"d<3:0>", 4}};

std::string render(const std::vector<SGenEvent>& ev)
{
    return PwTest::TimeValues(ev);
}

// The span 100 to 200 with a cycle time of 10 gives cycles 0 to 9, and cycle n starts at 100 + 10
// * n. Tests that expect a timeout pass their own limit in seconds, which also appears in the
// message.
bool runIn(bool isolate, const std::string& script, STclResult& r, std::string& error, double seconds = 2.0)
{
    STclLimits lim;
    lim.isolate = isolate;
    lim.seconds = seconds;
    return CTclRunner::run(script, "", kSigs, 100, 200, 10, lim, r, error);
}

} // namespace

class TclModes : public ::testing::TestWithParam<bool>
{
};

TEST_P(TclModes, DrivesSignalsCycleByCycle)
{
    STclResult r;
    std::string error;
    // Without a cycle argument, drive writes to the current cycle and next moves on by one; with
    // an argument it writes to that cycle, whatever the current one is. "drive A" reaches the
    // signal "a", so case does not matter here. Both last lines write cycle 9, and the later one
    // wins.
    const char* script = R"(
        # d counts, a toggles every other cycle
        puts "cycles [cycles] from $start"
        for {set i 0} {$i < [cycles]} {incr i} {
            drive d<3:0> [expr {$i * 3}]
            if {$i % 2 == 0} { drive A [expr {$i / 2 % 2}] }
            next
        }
        drive d<3:0> h'f 9
        drive d<3:0> b'x01z 9
    )";
    ASSERT_TRUE(runIn(GetParam(), script, r, error)) << error;
    EXPECT_EQ(r.cycles, 10);
    EXPECT_EQ(r.output, "cycles 10 from 100\n");
    // Only even cycles drive a: i = 2 gives 1 at 120, and i = 4 gives 2 % 2 = 0 at 140.
    EXPECT_EQ(render(r.events["a"]), "100:0 120:1 140:0 160:1 180:0");
    // Values are cut to the signal's four bits: i = 6 gives 18, binary 10010, which shows as 0010
    // at 160. The loop's own value for cycle 9 is replaced by x01z.
    EXPECT_EQ(render(r.events["d<3:0>"]),
              "100:0000 110:0011 120:0110 130:1001 140:1100 150:1111 160:0010 170:0101 180:1000 190:x01z");
}

TEST_P(TclModes, RefusesUnsafeCommands)
{
    for (const char* cmd :
         {"exec ls", "open /etc/passwd", "socket localhost 80", "file delete /tmp/x", "load libfoo.so",
          "source /etc/profile", "cd /", "glob *", "interp create x", "exit 1", "after 100000",
          "encoding system", "fconfigure stdout", "interp invokehidden {} exec ls"}) {
        STclResult r;
        std::string error;
        EXPECT_FALSE(runIn(GetParam(), cmd, r, error)) << cmd;
        // Searching backwards from position 0 makes this a prefix test. The error must say that
        // the command does not exist, so a command that was found and then failed on its arguments
        // would not pass.
        EXPECT_EQ(error.rfind("line 1: invalid command name", 0), 0u) << cmd << " -> " << error;
    }
}

TEST_P(TclModes, StopsRunawayScriptsWithAClearMessage)
{
    STclResult r;
    std::string error;
    // The loop body is trivial on purpose: the script uses no growing memory, so the time limit is
    // what ends it.
    EXPECT_FALSE(runIn(GetParam(), "set i 0\nwhile 1 { incr i }", r, error, 0.3));
    EXPECT_EQ(error, "the script ran longer than 0.3 s and was stopped (an endless loop?)");
    // Growth by many small steps is tried only in the isolated run. Appending a to itself doubles
    // it, so 28 rounds reach 256 MB, long before the five seconds matter.
    if (GetParam()) {
        // A script that grows memory without bound is stopped as well.
        EXPECT_FALSE(runIn(true, "set a x\nwhile 1 { append a $a }", r, error, 5));
        EXPECT_NE(error.find("memory budget of 256 MB"), std::string::npos) << error;
        // One regsub call would build about 50000 * 50000 = 2.5 billion characters, so there is no
        // gap between commands in which to stop it. Time or memory may run out first, hence the
        // loose check on the text.
        EXPECT_FALSE(runIn(true, "set s [string repeat x 50000]\nregsub -all {} $s $s", r, error, 1));
        EXPECT_FALSE(error.empty());
    }
    // A single command asking for 3 GB has to be turned down in both modes with a memory message,
    // as does the huge list below.
    EXPECT_FALSE(runIn(GetParam(), "string repeat abc 1000000000", r, error));
    EXPECT_NE(error.find("memory budget"), std::string::npos) << error;
    EXPECT_FALSE(runIn(GetParam(), "lrepeat 1000000000 a", r, error));
    EXPECT_NE(error.find("memory budget"), std::string::npos) << error;
    // The runner is fine afterwards.
    EXPECT_TRUE(runIn(GetParam(), "drive a 1", r, error)) << error;
}

// The parameter goes straight into lim.isolate: false runs in process, true isolated.
INSTANTIATE_TEST_SUITE_P(InProcessAndIsolated, TclModes, ::testing::Values(false, true));

TEST(TclRunner, CheckReportsTclsOwnErrorAndLine)
{
    struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"drive a 1\nnext\nfoo bar", "line 3: invalid command name \"foo\""},
        {"drive a 1\nif {1} {\n  drive a 0\n", "line 2: missing close-brace"},
        {"set x [expr {1 +}]", "line 1: missing operand at _@_\nin expression \"1 +_@_\""},
        {"drive q 1", "line 1: \"q\" is not a signal of this generator"},
        {"drive a 1 10", "line 1: cycle 10 is outside the generator's cycles 0..9"},
        {"drive d<3:0> hello", "line 1: \"hello\" is not a value (use an integer, b'0101, h'ff, X or Z)"},
        {"\n\nproc p {} { error boom }\np", "line 4: boom"},
        {"break", "line 1: invoked \"break\" outside of a loop"},
        {"", "No TCL source code entered"},
        {"NULL", "No TCL source code entered"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CTclRunner::check(c.script, "", kSigs, 0, 100, 10, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
    std::string error;
    // next returns false once the cycles are used up, so a loop on it ends by itself and passes
    // the check.
    EXPECT_TRUE(CTclRunner::check("while {[next]} {}", "", kSigs, 0, 100, 10, error)) << error;
}

TEST(TclRunner, ReadsProceduresOfAnImportFileWithoutRunningIt)
{
    const std::string path = std::string(PW_BINARY_DIR) + "/gen_import_test.tcl";
    {
        std::ofstream f(path);
        // If the import executed the file, exec would create the .ran file that is looked for
        // below. The set line also shows that code outside procedures yields no entry.
        f << "# helpers\nset x [exec touch " << path << ".ran]\n"
          << "proc ramp {sig n} {\n  for {set i 0} {$i < $n} {incr i} { drive $sig $i $i }\n}\n"
          << "proc idle {} { }\n";
    }
    std::vector<CTclRunner::SImportEntry> entries;
    std::string error;
    ASSERT_TRUE(CTclRunner::readTclImport(path, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].head, "ramp");
    // The tail holds the argument list without its braces, while the code keeps the complete proc
    // command.
    EXPECT_EQ(entries[0].tail, "sig n");
    EXPECT_EQ(entries[0].code.rfind("proc ramp {sig n} {\n  for", 0), 0u);
    EXPECT_EQ(entries[1].head, "idle");
    EXPECT_FALSE(std::ifstream(path + ".ran").good());
    std::remove(path.c_str());
    EXPECT_FALSE(CTclRunner::readTclImport(path, entries, error));
    EXPECT_EQ(error, "Cannot open TCL file " + path);
}

TEST(CustomGenerator, ExpandsItsOwnSignalOfTheScript)
{
    CStimGenSet set;
    const int id = set.addDefaultGenerator(0, eStimGenCustom, "d<3:0>", "d<3:0>");
    auto* g = static_cast<CCustomStimGen*>(set.getGenerator(id));
    EXPECT_EQ(g->getNumVectors(), 0); // no code yet
    // A default custom generator comes with a code string of its own. It is dropped before the
    // replacement is added, and the generator is then pointed at the new index.
    set.deleteTCLCodeString(g->getTCLSourceCodeIndex());
    const int code = set.addTCLCodeString("for {set i 0} {$i < [cycles]} {incr i} {\n"
                                          "  drive d<3:0> $i $i\n  drive a [expr {$i & 1}] $i\n}\n");
    g->setTCLSourceCodeIndex(code);
    g->setSignalList("d<3:0> a");
    // From 50 to 110 in steps of 10 there are 6 cycles and a duration of 60.
    g->setStartTime(50);
    g->setStopTime(110);
    g->setCycleTime(10);
    EXPECT_EQ(g->getNumVectors(), 6);
    EXPECT_EQ(g->getDuration(), 60);
    std::vector<SGenEvent> ev;
    // The arguments are the region's start, the signal's width and the window. The value already
    // in force at 65 is included with its own time, 60, and the event at 90 is left out because
    // the window's end is exclusive.
    g->expandRange(50, 4, 65, 90, ev);
    EXPECT_EQ(render(ev), "60:0001 70:0010 80:0011");
    // Edge cases of the window: before the region there is nothing, an empty window at 95 still
    // reports the value in force since 90, and a window past the end reports the last value, from
    // 100.
    struct
    {
        SimTime from, to;
        const char* events;
    } windows[] = {{0, 40, ""},
                   {0, 55, "50:0000"},
                   {95, 95, "90:0100"},
                   {500, 600, "100:0101"},
                   {40, 61, "50:0000 60:0001"}};
    for (const auto& w : windows) {
        ev.clear();
        g->expandRange(50, 4, w.from, w.to, ev);
        EXPECT_EQ(render(ev), w.events) << w.from << ".." << w.to;
    }
    // The copy on the other signal shows that signal's part.
    std::unique_ptr<CStimGen> copy(g->clone());
    copy->setSignalName("a");
    const int cid = set.addGenerator(copy.get());
    ASSERT_NE(cid, 0);
    // A nonzero id means the set has taken over the object, so the unique_ptr must let go.
    // Releasing only after the assertion keeps the copy owned if adding it fails.
    copy.release();
    ev.clear();
    set.getGenerator(cid)->expandRange(50, 1, 0, 200, ev);
    EXPECT_EQ(render(ev), "50:0 60:1 70:0 80:1 90:0 100:1");
    std::string error;
    EXPECT_TRUE(set.expandCustomGenerators(error)) << error;

    // A failing script: the region reads as unknown and the error says why.
    set.deleteTCLCodeString(code);
    const int bad = set.addTCLCodeString("exec rm -rf /");
    g->setTCLSourceCodeIndex(bad);
    EXPECT_FALSE(set.expandCustomGenerators(error));
    EXPECT_EQ(error, "\"Custom\" on d<3:0>: line 1: invalid command name \"exec\"");
    ev.clear();
    g->expandRange(50, 4, 50, 110, ev);
    // One event with an x for each of the four bits covers the whole region, rather than one per
    // cycle.
    EXPECT_EQ(render(ev), "50:xxxx");
}

// A stored span that ends at or before its start: the script is not run and
// the region placed with the generator's length ends, not at the end of time.
TEST(CustomGenerator, SpanEndingBeforeItsStartPlacesABoundedRegion)
{
    // Besides equal and reversed times, the extremes are tried. In the third row stop minus start
    // does not fit in a long; wrapped around it would be 1, which looks like a valid length.
    struct
    {
        long start, stop;
    } spans[] = {{200, 200},
                 {300, 100},
                 {std::numeric_limits<long>::max(), std::numeric_limits<long>::min()},
                 {-5, std::numeric_limits<long>::min()}};
    for (const auto& span : spans) {
        SCOPED_TRACE(std::to_string(span.start) + ".." + std::to_string(span.stop));
        CSdsGroup group;
        CStimGenSet& set = *group.GetGeneratorSet();
        CSignal* d = group.AddSignalInRow("d<3:0>", CSignal::eKindEditable, 0, "-d");
        const int id = set.addDefaultGenerator(0, eStimGenCustom, "d<3:0>", "d<3:0>");
        auto* g = static_cast<CCustomStimGen*>(set.getGenerator(id));
        set.deleteTCLCodeString(g->getTCLSourceCodeIndex());
        g->setTCLSourceCodeIndex(set.addTCLCodeString("drive d<3:0> 5 0\n"));
        // setParam accepts such a span without complaint; the error appears when the scripts are
        // expanded.
        ASSERT_TRUE(g->setParam("start", std::to_string(span.start)));
        ASSERT_TRUE(g->setParam("stop", std::to_string(span.stop)));
        g->setCycleTime(10);
        EXPECT_EQ(g->getNumVectors(), 0);
        // With no cycles to run, the length falls back to 1 instead of 0 or a negative number, so
        // the region below covers 50 to 51.
        EXPECT_EQ(g->getDuration(), 1);
        std::string error;
        EXPECT_FALSE(set.expandCustomGenerators(error));
        EXPECT_NE(error.find("the stop time is not after the start time"), std::string::npos) << error;
        std::vector<SGenEvent> ev;
        g->expandRange(50, 4, 0, 1000, ev);
        EXPECT_EQ(render(ev), "50:xxxx") << "the script's value never shows";

        d->AddEvent(50, static_cast<StateCode>(id));
        d->ExtendEvent(50, g->getDuration());
        std::vector<CSignal::SEventView> events;
        d->GetEvents(events);
        // The region needs its own event and the one that ends it; this also guards the call to
        // back().
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.back().time, 51) << "the region ends";
    }
}

TEST(CustomGenerator, DocumentedExamplesRun)
{
    CStimGenSet set;
    // The second script shifts a single bit through bus<7:0>: 128 shifted left and masked with
    // 0xff is 0, so it restarts at 1. The third writes h'a to cycles 0, 1 and 2, counted from the
    // current cycle.
    const char* examples[] = {
        R"(for {set i 0} {$i < [cycles]} {incr i} {
    drive d<3:0> [expr {$i % 16}]
    drive p [expr {($i ^ ($i >> 1) ^ ($i >> 2) ^ ($i >> 3)) & 1}]
    next
})",
        R"(drive rst 1 0
drive rst 0 2
set bit 1
while {[next 4]} {
    drive bus<7:0> $bit
    set bit [expr {($bit << 1) & 0xff}]
    if {$bit == 0} { set bit 1 }
})",
        R"(proc burst {sig n} { for {set k 0} {$k < $n} {incr k} { drive $sig h'a [expr {[cycle] + $k}] } }
burst data<3:0> 3)",
    };
    for (const char* code : examples) {
        std::string error;
        EXPECT_TRUE(set.checkTCLCode(code, "d<3:0> p rst bus<7:0> data<3:0>", 0, 1000, 10, "", error))
            << code << "\n"
            << error;
    }
    std::string error;
    EXPECT_FALSE(set.checkTCLCode("drive x 1", "d<3:0>", 0, 100, 10, "", error));
    EXPECT_EQ(error, "line 1: \"x\" is not a signal of this generator");
    // The code itself is valid here, so the error comes from the initialization file alone.
    EXPECT_FALSE(set.checkTCLCode("drive d 1", "d", 0, 100, 10, "/nonexistent/init.tcl", error));
    EXPECT_EQ(error, "Cannot open TCL initialization file /nonexistent/init.tcl");
}
