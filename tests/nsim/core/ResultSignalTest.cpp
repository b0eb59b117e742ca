// Result signals read from a real simulator's dump, and the handle-based
// functions the comparison uses.
#include "BytesRead.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "nsim/core/Group.h"
#include "nsim/core/HandleMap.h"
#include "nsim/core/SdsApi.h"
#include "nsim/store/SdsFile.h"

using namespace NSim;

namespace {

// PW_TEST_DATA must expand to a string literal, as the compiler joins it to the path that follows.
const std::string kCounter = PW_TEST_DATA "/vcd/counter.vcd";

} // namespace

TEST(ResultSignal, CursorWalksTheDump)
{
    CSdsGroup g;
    std::string error;
    ASSERT_NE(g.ConnectData(kCounter, 0, &error), nullptr) << error;
    EXPECT_EQ(g.GetResolution(), "ps");
    // Kind 0 with an empty data name binds to the connected dump, while "-d" with eKindEditable
    // makes a stimulus signal. A name that the dump lacks gives nullptr, not an empty signal.
    CSignal* q = g.AddSignalInRow("/tb/q<7:0>", 0, 0, "");
    CSignal* clk = g.AddSignalInRow("/TB/CLK", 0, 1, ""); // names match ignoring case
    ASSERT_NE(q, nullptr);
    ASSERT_NE(clk, nullptr);
    EXPECT_EQ(g.AddSignalInRow("/tb/nothing", 0, 2, ""), nullptr);

    EXPECT_TRUE(q->IsSimResultSignal());
    EXPECT_TRUE(q->IsReadOnly());
    EXPECT_EQ(q->GetBitWidth(), 8u);
    EXPECT_EQ(q->GetDataName(), kCounter);

    // 0 -> 00000000, 15000 -> 1, 25000 -> 2, ...
    EXPECT_EQ(q->SetTime(30000), 25000);
    // The cursor rests on the event in effect, not on the time asked for: 30000 falls between the
    // events at 25000 and 35000, so q reads 2.
    EXPECT_EQ(q->GetStateString(0), "00000010");
    EXPECT_EQ(q->NextEvent(), 35000);
    q->SetRadix(eRadixDecimal);
    EXPECT_EQ(q->GetEventText(), "3");
    // Two steps back from 35000 pass 25000 and end at 15000.
    EXPECT_TRUE(q->PrevEvent());
    EXPECT_TRUE(q->PrevEvent());
    EXPECT_EQ(q->GetCursorTime(), 15000);
    // Before the first event the cursor takes the position -1, where the signal has no value.
    EXPECT_EQ(q->SetTime(-1), -1);
    EXPECT_EQ(q->GetState(), State::NoValue);
    // The events at 0, 15000 and 25000 count; the next, at 35000, is outside the span.
    EXPECT_EQ(q->EventCount(0, 30000), 3);
    EXPECT_GT(q->GetLastEventTime(), 0);

    EXPECT_EQ(clk->SetTime(5000), 5000);
    EXPECT_EQ(clk->GetState(), State::One);
    EXPECT_EQ(clk->NextEvent(), 10000);
    EXPECT_EQ(clk->GetState(), State::Zero);

    // Result data is never edited.
    EXPECT_EQ(q->AddEvent(1, "00000001"), 0);
    EXPECT_EQ(q->DeleteEventRange(0, 0x7FFFFFFF), 0);
    // SlideEvent returns the time the event ends up at, so a refusal shows as the unchanged 15000
    // and not as 0.
    EXPECT_EQ(q->SlideEvent(15000, 16000), 15000);
    EXPECT_EQ(q->EventCount(0, 30000), 3);

    SimTime a = 0, b = 0;
    ASSERT_EQ(g.GetDataRange(a, b), 1);
    EXPECT_EQ(a, 0);
    // The range covers the whole file, so another signal may have an event later than q's last
    // one.
    EXPECT_GE(b, q->GetLastEventTime());
}

TEST(ResultSignal, ImportAsStimulusCopiesEvents)
{
    CSdsGroup g;
    ASSERT_NE(g.ConnectData(kCounter), nullptr);
    CSignal* q = g.AddSignalInRow("/tb/q<7:0>", 0, 0, "");
    ASSERT_NE(q, nullptr);
    CSignal* s = g.AddSignalInRow("q<7:0>", CSignal::eKindEditable, 1, "-d");
    // The -1 keeps the source's times, and the final 1 turns the state in effect at the start into
    // an event. q has an event at 0 already, so no extra one appears and the counts agree.
    ASSERT_EQ(s->CopyEvents(q, 0, 0x7FFFFFFF, -1, 1), 1);
    EXPECT_EQ(s->EventCount(), q->EventCount());
    EXPECT_FALSE(s->IsSimResultSignal());
    for (SimTime t : {0, 15000, 99999, 180000}) {
        // Each signal has its own cursor, so both must be moved before their states are compared.
        q->SetTime(t);
        s->SetTime(t);
        EXPECT_EQ(s->GetStateString(0), q->GetStateString(0)) << t;
    }
    // The copy is editable.
    EXPECT_EQ(s->AddEvent(1, "11111111"), 1);
}

// Reals read back in their shortest form; an event variable has one event
// per trigger although every trigger repeats the state '1'.
TEST(ResultSignal, RealsAndEventTriggers)
{
    CSdsGroup g;
    std::string error;
    ASSERT_NE(g.ConnectData(PW_TEST_DATA "/vcd/events_reals.vcd", 0, &error), nullptr) << error;
    CSignal* r = g.AddSignalInRow("/t/r", 0, 0, "");
    CSignal* ev = g.AddSignalInRow("/t/ev", 0, 1, "");
    CSignal* m = g.AddSignalInRow("/t/m<1:0>", 0, 2, "");
    ASSERT_TRUE(r && ev && m);
    EXPECT_TRUE(r->IsRealKind());
    EXPECT_FALSE(r->IsEventKind());
    EXPECT_TRUE(ev->IsEventKind());
    EXPECT_FALSE(m->IsEventKind() || m->IsRealKind());

    struct Case
    {
        SimTime t;
        const char* text;
    } reals[] = {{0, "0"}, {1, "0.1"}, {3, "0.1"}, {4, "-1.5e-300"}, {9, "-1.5e-300"}};
    r->SetRadix(eRadixHex); // the radix does not apply to a real
    // 0.1 starts at 1 and still holds at 3, and the next value starts at 4. GetStateString gives
    // the same text as GetEventText, never bits, whichever radix is asked for.
    for (const Case& c : reals) {
        r->SetTime(c.t);
        EXPECT_EQ(r->GetEventText(), c.text) << c.t;
        EXPECT_EQ(r->GetStateString(0), c.text) << c.t;
        EXPECT_EQ(r->GetStateString(eRadixDecimal), c.text) << c.t;
    }
    // A stimulus copy of a real keeps the same texts.
    CSignal* copy = g.AddSignalInRow("rcopy", CSignal::eKindEditable, 3, "-d");
    ASSERT_EQ(copy->CopyEvents(r, 0, 10, -1, 1), 1);
    copy->SetTime(1);
    EXPECT_EQ(copy->GetEventText(), "0.1");

    EXPECT_EQ(ev->EventCount(), 3);
    EXPECT_EQ(ev->SetTime(0), -1);
    std::vector<SimTime> triggers;
    // SetTime(0) left the cursor before the first trigger, so the first step lands on 1. NextEvent
    // returns kEndOfTime once the triggers run out, which ends the loop.
    for (SimTime t = ev->NextEvent(); t != kEndOfTime; t = ev->NextEvent()) {
        triggers.push_back(t);
        EXPECT_EQ(ev->GetState(), State::One);
        EXPECT_EQ(ev->GetStateString(0), "1"); // bits for comparisons
        EXPECT_EQ(ev->GetEventText(), "");     // nothing to read in the value column
    }
    EXPECT_EQ(triggers, (std::vector<SimTime>{1, 2, 5}));
}

TEST(ResultSignal, BundleOfResultSignalsJoinsTheirChanges)
{
    CSdsGroup g;
    ASSERT_NE(g.ConnectData(kCounter), nullptr);
    // The names column bundles result signals under their joined names.
    CSignal* b = g.AddSignalInRow("/tb/clk /tb/rst", 0, 0, "");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBitWidth(), 2u);
    struct Case
    {
        SimTime t;
        const char* bits;
    } cases[] = {{0, "01"}, {5000, "11"}, {10000, "01"}, {12000, "00"}, {15000, "10"}};
    // The first name is the left bit. clk rises at 5000, falls at 10000 and rises at 15000, while
    // rst drops at 12000. SetTime returning each of these times shows that a change of either
    // member is an event of the bundle.
    for (const Case& c : cases) {
        EXPECT_EQ(b->SetTime(c.t), c.t);
        EXPECT_EQ(b->GetStateString(0), c.bits) << c.t;
    }
    b->SetName("clk,rst");
    EXPECT_EQ(b->CheckIsSimulationSignal(), 1); // rebinding finds the members again
    // One member that cannot be found makes the whole bundle fail; no narrower signal is made from
    // the rest.
    EXPECT_EQ(g.AddSignalInRow("/tb/clk /tb/none", 0, 1, ""), nullptr);
}

TEST(ResultSignal, DisconnectLeavesSignalsWithoutValues)
{
    CSdsGroup g;
    CSdsFile* db = g.ConnectData(kCounter);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(g.GetCurrentDataBase(), db);
    EXPECT_EQ(g.GetCurrentDataName(), kCounter);
    // The file was connected by its full path, yet its bare name finds it. "-d" names the stimulus
    // cache, which is the editable one.
    ASSERT_NE(g.GetDefaultCache("counter.vcd", 1), nullptr);
    EXPECT_EQ(g.GetDefaultCache("counter.vcd", 1)->GetDataBase(), db);
    EXPECT_TRUE(g.GetDefaultCache("-d", 0)->IsEditable());
    CSignal* q = g.AddSignalInRow("/tb/q<7:0>", 0, 0, "");
    ASSERT_NE(q, nullptr);
    // Null stands for the current database. q stays in the group as a result signal, but with no
    // events until a file is connected again.
    EXPECT_EQ(g.DisconnectData(nullptr), 1);
    EXPECT_EQ(g.GetCurrentDataBase(), nullptr);
    EXPECT_TRUE(q->IsSimResultSignal());
    EXPECT_EQ(q->EventCount(), 0);
    q->SetTime(20000);
    EXPECT_EQ(q->GetState(), State::NoValue);
    EXPECT_EQ(q->AddEvent(0, "0"), 0); // still not a stimulus signal

    // Reconnecting binds the signal again.
    ASSERT_NE(g.ConnectData(kCounter), nullptr);
    EXPECT_EQ(q->CheckIsSimulationSignal(), 1);
    EXPECT_GT(q->EventCount(), 0);
    g.DisconnectAllData();
    // A loaded file outlives its connections, so this call is what frees it. It must come after
    // the group has let go of the file.
    closeUnconnectedData();
}

TEST(ResultSignal, BadFilesAreRefusedWithTheirError)
{
    CSdsGroup g;
    std::string error;
    EXPECT_EQ(g.ConnectData(PW_TEST_DATA "/vcd/counter.v", 0, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g.ConnectData("/no/such/file.vcd", 0, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(HandleApi, ComparisonFlow)
{
    const int golden = openGroup();
    ASSERT_GT(golden, 0);
    const int data = connectData(golden, kCounter, 0);
    ASSERT_GT(data, 0);
    std::string unit;
    ASSERT_EQ(getDataResolution(data, unit), 1);
    EXPECT_EQ(unit, "ps");
    // Times passed to the group are counted in its resolution, so it takes over the data's unit
    // before any range or time is set.
    EXPECT_EQ(setResolution(golden, unit), 1);
    EXPECT_EQ(getSdsFileType(data), kSdsFileVcd);

    // The name walk keeps its position with the data. It has to be started before the first name
    // is fetched, and a result of 0 ends it.
    ASSERT_EQ(sdsStartSignalNameGen(data), 1);
    std::string name;
    int names = 0;
    bool sawQ = false;
    while (sdsGenNextSignalName(data, name)) {
        ++names;
        sawQ = sawQ || name == "/tb/q<7:0>";
    }
    EXPECT_GT(names, 4);
    EXPECT_TRUE(sawQ);
    EXPECT_EQ(isDataSignal(data, "/tb/q<7:0>"), 1);
    EXPECT_EQ(isDataSignal(data, "/tb/none"), 0);

    const int sig = addSignal(golden, "/tb/q<7:0>", 0);
    ASSERT_GT(sig, 0);
    EXPECT_EQ(sdsSetSignalRadix(sig, 0), 1);
    EXPECT_EQ(sdsSetSignalMnemonicState(sig, 0), 1);
    EXPECT_EQ(sdsSetSignalExpandMode(sig, 1), 1);

    long from = -1, to = -1;
    ASSERT_EQ(getDataRange(data, from, to), 1);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(setTimeRange(golden, from, to), 1);
    EXPECT_EQ(setTime(golden, 20000), 1);
    // The state is written into the caller's buffer, which needs one character for each bit and
    // one for the ending zero: 9 for q.
    char text[2048];
    ASSERT_EQ(getSignalStateString(sig, text), 1);
    EXPECT_STREQ(text, "00000001");
    // Direction 0 goes to the next event and 1 to the previous one. From 20000 that gives 25000,
    // and then 15000. An unknown handle gives -1, which cannot be mistaken for an event time.
    EXPECT_EQ(sdsMoveToSignalEvent(sig, 0), 25000);
    EXPECT_EQ(sdsMoveToSignalEvent(sig, 1), 15000);
    EXPECT_EQ(sdsMoveToSignalEvent(9999, 0), -1);
    EXPECT_EQ(getTopLevelMasterName(data), "tb");

    std::string info;
    // This query takes a file name instead of a handle, and the text it returns is the resolution.
    EXPECT_EQ(sdsGetDataInfo(kCounter, 0, info), 1);
    EXPECT_EQ(info, "ps");

    EXPECT_EQ(disconnectData(golden, data), 1);
    EXPECT_EQ(closeGroup(golden), 1);
    EXPECT_EQ(g_signalMap.Retrieve(sig), nullptr); // the signal went with its group
    EXPECT_EQ(closeGroup(golden), 0);
    // Disconnecting only ends the group's use of the file. The data handle stops resolving once
    // the unused file is closed here.
    closeUnconnectedData();
    EXPECT_EQ(getDataBase(data), nullptr);
}

TEST(HandleApi, NamingConversions)
{
    struct Case
    {
        const char* editor;
        const char* tool;
    } cases[] = {
        {"/top/u1/d<7:0>", "top.u1.d[7:0]"},
        {"/clk", "clk"},
        {"/a/b<3>", "a.b[3]"},
    };
    // Each pair is checked both ways. The editor form starts with a slash, which the tool form
    // drops, and <7:0> becomes [7:0]; converting back must restore the slash.
    for (const Case& c : cases) {
        EXPECT_EQ(kfoldToToolName(c.editor), c.tool);
        EXPECT_EQ(toolToKfoldName(c.tool), c.editor);
    }
    // Tcl treats a backslash as an escape character, so the path is given forward slashes.
    EXPECT_EQ(qvConvertTCLFileName("C:\\work\\gen.tcl"), "C:/work/gen.tcl");
}

TEST(HandleApi, HandlesAreNeverReused)
{
    CHandleMap map;
    int x = 0, y = 0;
    const int hx = map.Set(&x);
    // Registering a pointer again returns the handle it already has. Null gets 0, so 0 can serve
    // as the failure value.
    EXPECT_EQ(map.Set(&x), hx);
    EXPECT_EQ(map.Set(nullptr), 0);
    map.Remove(hx);
    const int hy = map.Set(&y);
    // If y took over the number of x, a caller still holding hx would silently reach the wrong
    // object. With a fresh number the stale handle finds nothing.
    EXPECT_NE(hy, hx);
    EXPECT_EQ(map.Retrieve(hx), nullptr);
    EXPECT_EQ(map.Get<int>(hy), &y);
}

namespace {

// Reads one value through a temporary signal. The file name picks the database when the group has
// several, and taking the signal out again leaves the group as it was. The text is copied first,
// because s must not be used after its removal.
std::string valueAt(CSdsGroup& g, const std::string& name, CSdsFile* db, SimTime t)
{
    CSignal* s = g.AddSignalInRow(name, 0, -1, db->GetFileName());
    if (!s)
        return "no signal";
    s->SetTime(t);
    std::string v = s->GetStateString(0);
    g.RemoveFromGroup(s);
    return v;
}

} // namespace

TEST(DataSharing, AFileLoadedForOneGroupServesTheNext)
{
    // Files left loaded by other tests could be shared here, which would make the pointer and byte
    // checks depend on the order of the tests.
    closeUnconnectedData();
    const std::string shifter = PW_TEST_DATA "/vcd/shifter_golden.vcd"; // 1 ns
    // Loaded for a document counting in ps on purpose: the same as a read
    // of the file alone, so the next group gets that very data.
    CSdsGroup chosen;
    chosen.SetResolution("ps");
    CSdsFile* counter = chosen.ConnectData(kCounter);
    ASSERT_NE(counter, nullptr);
    CSdsGroup alone;
    EXPECT_EQ(alone.ConnectData(kCounter), counter);

    // Loaded in ns, then wanted in ps by a group already counting in ps: its
    // times are scaled from the loaded data, not read again.
    CSdsGroup first;
    CSdsFile* native = first.ConnectData(shifter);
    ASSERT_NE(native, nullptr);
    ASSERT_EQ(native->GetResolution(), "ns");
    const long long before = BytesRead();
    CSdsFile* inPs = alone.ConnectData(shifter);
    ASSERT_NE(inPs, nullptr);
    // A negative count means that bytes read cannot be measured here, so the check is skipped.
    if (before >= 0) {
        EXPECT_LT(BytesRead() - before, 1000); // the file is 5 kB; /proc's own text is read too
    }
    // The scaled data is a separate object. The first group goes on counting in ns, so its data
    // must not be changed in place.
    EXPECT_NE(inPs, native);
    EXPECT_EQ(inPs->GetResolution(), "ps");
    EXPECT_EQ(alone.GetResolution(), "ps");
    EXPECT_EQ(valueAt(alone, "/tb/q<3:0>", inPs, 549999), "0000");
    // One ns is 1000 ps, so the change at 550 ns must land exactly on 550000; one ps earlier the
    // old value still holds.
    EXPECT_EQ(valueAt(alone, "/tb/q<3:0>", inPs, 550000), "0001");
    EXPECT_EQ(valueAt(first, "/tb/q<3:0>", native, 550), "0001");
    // A third group in ps gets the scaled copy; making a file current again
    // keeps the group's own.
    CSdsGroup third;
    third.SetResolution("ps");
    EXPECT_EQ(third.ConnectData(shifter), inPs);
    EXPECT_EQ(alone.ConnectData(kCounter), counter);
    EXPECT_EQ(alone.GetCurrentDataBase(), counter);
    // Connecting the counter again made it current without adding a second entry, so the group
    // holds just the counter and the scaled shifter.
    EXPECT_EQ(alone.GetDataBases().size(), 2u);

    // A resolution spelt as a timescale is the unit of that size.
    CSdsGroup spelt;
    spelt.SetResolution("1ns");
    std::string error;
    // "1ns" and "ns" count as the same unit, so the loaded data fits without a scaled copy.
    EXPECT_EQ(spelt.ConnectData(shifter, 0, &error), native) << error;
    EXPECT_EQ(spelt.GetResolution(), "ns");
}

TEST(DataSharing, AFileWrittenSinceItWasLoadedIsReadAgain)
{
    closeUnconnectedData();
    const std::string path = testing::TempDir() + "pw_rerun.vcd";
    const std::string head = "$timescale 1 ns $end\n$scope module tb $end\n$var wire 1 ! a $end\n"
                             "$upscope $end\n$enddefinitions $end\n";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is connected.
    std::ofstream(path, std::ios::binary) << head << "#0\n0!\n#10\n1!\n";
    CSdsGroup before;
    CSdsFile* old = before.ConnectData(path);
    ASSERT_NE(old, nullptr);
    // A new run writes over it.
    std::ofstream(path, std::ios::binary) << head << "#0\n1!\n#20\n0!\n#30\n1!\n";
    CSdsGroup after;
    CSdsFile* rerun = after.ConnectData(path);
    ASSERT_NE(rerun, nullptr);
    EXPECT_NE(rerun, old);
    // Time 25 tells the runs apart: the new one fell to 0 at 20, while the old one has been 1
    // since 10.
    EXPECT_EQ(valueAt(after, "/tb/a", rerun, 25), "0");
    // The group that holds the old run keeps it.
    EXPECT_EQ(valueAt(before, "/tb/a", old, 25), "1");
    std::remove(path.c_str());
}
