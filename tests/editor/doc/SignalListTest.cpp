// The signal list file: round trips, row offsets, count mode and the
// reader's error texts.
#include "EditorFixture.h"

#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/SignalFactory.h"
#include "nsim/core/SignalSet.h"

namespace {

// Holds what must survive a save and reload for each signal. The defaulted equality lets whole
// vectors be compared, so a changed order fails as well as a changed field. Radix, direction and
// mnemonic state are not in it and need their own checks.
struct SRow
{
    std::string name;
    int row;
    bool overlay;
    bool operator==(const SRow&) const = default;
};

// The group holds the position of the walk, so beginRows has to restart it before nextPainter is
// called. The loop ends at the first null, and an empty group gives an empty vector.
std::vector<SRow> rows(CWaveGroup* g)
{
    std::vector<SRow> out;
    g->beginRows(-1, -1);
    while (CWaveSignal* p = g->nextPainter())
        out.push_back({p->GetName(), p->GetRow(), p->GetSignal()->IsOverlay()});
    return out;
}

// Builds one complete record, from .signalName to .signalEnd. The name goes in unescaped, so pass
// none with quotes or backslashes. The extra text lands just before .signalEnd and must bring its
// own line end.
std::string block(const std::string& name, int row, const std::string& mode = "WRITE",
                  const std::string& extra = "")
{
    return ".signalName \"" + name + "\"\n.signalRow  " + std::to_string(row) + "\n.signalMode  " + mode +
           "\n.signalType  LOGIC\n.signalDir  INPUT\n.signalRadix  BIN\n.signalMnemonic  FALSE\n" + extra +
           ".signalEnd\n";
}

} // namespace

TEST(SignalList, RoundTripKeepsRowsOverlaysSetsAndProperties)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    e.add("clk", 0);
    CWaveSignal* bus = e.add("data<7:0>", 3);
    e.add("ov", 3, CWaveGroup::KindEditable | CWaveGroup::KindOverlay);
    e.add("m1", 5);
    e.add("m2", 6);
    // The members stay on rows 5 and 6 and the set takes row 4, which was left free for it. Rows 1
    // and 2 remain empty, so the round trip also has a gap to keep.
    ASSERT_NE(e.group()->createSignalSet("grp", "m1 m2", 4), nullptr);
    bus->GetSignal()->SetRadix(2);
    bus->GetSignal()->SetDirection(1);
    bus->GetSignal()->SetMnemonicState(1);
    const std::vector<SRow> before = rows(e.group());

    const std::string path = dir.file("list.sig");
    ASSERT_EQ(e.doc()->writeSignalList(path, 0, -1), 1);
    const std::string text = readAll(path);
    // Six counts every signal, not every row: clk, data<7:0>, ov, m1, m2 and grp. The overlay
    // shares row 3 with the bus and still counts, and the members count beside their set.
    EXPECT_NE(text.find(".numSignalGroups  6\n"), std::string::npos) << text;
    EXPECT_NE(text.find(".signalSet (m1,m2) \"grp\""), std::string::npos) << text;
    EXPECT_NE(text.find(".signalOverlay"), std::string::npos);

    Editor back;
    int count = 0;
    std::string error;
    ASSERT_EQ(back.doc()->readSignalList(path, 0, &count, &error, false, nullptr), 1) << error;
    EXPECT_EQ(count, 6);
    EXPECT_EQ(rows(back.group()), before);
    NSim::CSignal* b = back.group()->FindSignal("data<7:0>", true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetRadix(), 2);
    EXPECT_EQ(b->GetDirection(), 1);
    EXPECT_EQ(b->GetMnemonicState(), 1);
    NSim::CSignal* grp = back.group()->FindSignal("grp", true);
    ASSERT_NE(grp, nullptr);
    // This has to be asserted before the static_cast below, which does no check at run time.
    ASSERT_TRUE(grp->IsSignalSet());
    EXPECT_EQ(static_cast<NSim::SdsSignalSet*>(grp)->GetMemberCount(), 2);
}

TEST(SignalList, OverlayOnRowThreeIsCountedAndMarked)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    e.add("base", 3);
    e.add("over", 3, CWaveGroup::KindEditable | CWaveGroup::KindOverlay);
    ASSERT_EQ(e.doc()->writeSignalList(dir.file("o.sig"), 0, -1), 1);
    const std::string text = readAll(dir.file("o.sig"));
    EXPECT_NE(text.find(".numSignalGroups  2\n"), std::string::npos);
    // The searches below start from this position, because the record of "base" also holds
    // .signalRow 3 and would satisfy a search from the top.
    const auto second = text.find(".signalName \"over\"");
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(text.find(".signalName \"base\""), second);
    EXPECT_NE(text.find(".signalRow  3", second), std::string::npos);
    EXPECT_NE(text.find(".signalOverlay", second), std::string::npos);
}

TEST(SignalList, FirstRowLandsOnStartRowAndGapsStay)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string path = dir.file("gaps.sig");
    // The first record's row fixes the shift for the whole list. With start row 0, row 5 moves to
    // 0, so 7 becomes 2 and 8 becomes 3, and the gap between p and q stays. The comment and the
    // blank line are skipped.
    writeAll(path, "# a comment\n\n.numSignalGroups 3\n" + block("p", 5) + block("q", 7) + block("r", 8));
    Editor e;
    int count = 0;
    std::string error;
    ASSERT_EQ(e.doc()->readSignalList(path, 0, &count, &error, false, nullptr), 1) << error;
    EXPECT_EQ(rows(e.group()), (std::vector<SRow>{{"p", 0, false}, {"q", 2, false}, {"r", 3, false}}));

    // Count mode stops after the count.
    Editor counting;
    // Cleared because the read above already left 3 here, which would hide a count mode that sets
    // nothing.
    count = 0;
    ASSERT_EQ(counting.doc()->readSignalList(path, 10, &count, &error, true, nullptr), 1);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(rows(counting.group()).empty());

    // A start row shifts the whole list.
    Editor shifted;
    // Here the shift is 10 - 5 = 5, so q goes from row 7 to row 12.
    ASSERT_EQ(shifted.doc()->readSignalList(path, 10, &count, &error, false, nullptr), 1) << error;
    EXPECT_EQ(shifted.nameAt(10), "p");
    EXPECT_EQ(shifted.nameAt(12), "q");
}

TEST(SignalList, ReaderErrorsNameTheSignalAndTheField)
{
    // The line is placed inside the record of signal x, and the error is compared as a whole text,
    // not searched for a part.
    struct SCase
    {
        const char* line;
        const char* error;
    };
    // The lower-case write and logic are refused because values are case-sensitive, unlike
    // keywords. For a bad number the message gives the keyword and only the faulty word: in "2
    // 3ns" the 2 is accepted and 3ns is reported.
    const SCase cases[] = {
        {".signalMode  write\n", "Unknown signal mode for Signal (x): write"},
        {".signalType  logic\n", "Unknown signal type for Signal (x): logic"},
        {".signalDir  SIDEWAYS\n", "Incorrect signal direction for Signal (x): SIDEWAYS"},
        {".signalRadix  ROMAN\n", "Incorrect signal radix for Signal (x): ROMAN"},
        {".signalMnemonic  maybe\n", "Unknown signal mnemonic value for Signal (x): maybe"},
        // Numbers are whole decimal numbers, or the file is refused.
        {".signalRow  one\n", "Invalid number in the signal list file: .signalRow one"},
        {".signalTransform 2 3ns\n", "Invalid number in the signal list file: .signalTransform 3ns"},
        {".timeMarker  1e3 TIME NULL\n", "Invalid number in the signal list file: .timeMarker 1e3"},
    };
    TempDir dir;
    for (const SCase& c : cases) {
        ScriptedUi ui;
        const std::string path = dir.file("bad.sig");
        // The good record comes first so that there is something to find after the failure: a
        // failed read does not roll back the signals it has already added.
        writeAll(path, block("ok", 0) + ".signalName \"x\"\n.signalRow 1\n" + c.line + ".signalEnd\n");
        Editor e;
        int count = 0;
        std::string error;
        EXPECT_EQ(e.doc()->readSignalList(path, 0, &count, &error, false, nullptr), 0) << c.line;
        EXPECT_EQ(error, c.error);
        // What was read before the fault stays.
        EXPECT_EQ(e.nameAt(0), "ok");
    }

    Editor e;
    std::string error;
    int count = 0;
    EXPECT_EQ(e.doc()->readSignalList(dir.file("missing.sig"), 0, &count, &error, false, nullptr), 0);
    EXPECT_EQ(error, "Unable to open file to read signal list:\n\n" + dir.file("missing.sig"));
}

TEST(SignalList, KeywordsIgnoreCaseValuesDoNotAndTransformsComeBack)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string path = dir.file("case.sig");
    // The first record mixes the case of its keywords. There is no .numSignalGroups line, so the
    // list must read without one. Its first row equals the start row passed below, 2, so nothing
    // is shifted.
    writeAll(path, ".SIGNALNAME \"k\"\n.SignalRow 2\n.signalmode WRITE\n.signalType LOGIC\n.signalEnd\n"
                   ".signalName \"e\"\n.signalRow 3\n.signalMode WRITE\n.signalType EXPRESSION\n"
                   ".signalExpression \"k\"\n.expressionTransform 2 3\n.signalEnd\n");
    Editor e;
    int count = 0;
    std::string error;
    ASSERT_EQ(e.doc()->readSignalList(path, 2, &count, &error, false, nullptr), 1) << error;
    EXPECT_EQ(e.nameAt(2), "k");
    NSim::CSignal* ex = e.group()->FindSignal("e", true);
    ASSERT_NE(ex, nullptr);
    // Zeros differ from the expected 2 and 3, so the checks pass only if the call fills both in.
    long a = 0, b = 0;
    ex->GetExprTransform(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
}

TEST(SignalList, FailedWriteKeepsThePreviousFile)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string path = dir.file("keep.sig");
    writeAll(path, "previous");
    Editor e;
    // Forty signals make the list far longer than the 256 bytes allowed below; the .signalName
    // lines alone take more than 600. The write therefore fails partway and not at the start.
    for (int i = 0; i < 40; ++i)
        e.add("s" + std::to_string(i));
    {
        FileSizeLimit limit(256);
        // The answer has to be queued before the save, since the box comes up during that call.
        ui.ExpectMessageBox("Unable to open file to write:\n\n" + path + "\n\nFile too large.", IDOK);
        EXPECT_EQ(e.doc()->writeSignalList(path, 0, -1), 0);
    }
    EXPECT_EQ(readAll(path), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1); // no leftovers
    EXPECT_TRUE(ui.Verify());
}

TEST(SignalList, TimeMarkersTravelWithTheList)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e(true);
    e.add("a", 0);
    CWaveWindow* w = e.impl()->getWaveWindow();
    CWaveTimeMarker* m1 = w->AddMarker(100, false);
    // The mode decides the word after the time in the file: 2 writes LABEL, 1 writes TIME and 0
    // writes NULL. The last word is the label, or NULL when there is none, so the marker at 250
    // becomes "250 NULL NULL".
    m1->SetDisplayMode(2);
    m1->SetLabel("start");
    w->AddMarker(250, false)->SetDisplayMode(0);
    w->AddMarker(300, false)->SetDisplayMode(1);
    const std::string path = dir.file("m.sig");
    ASSERT_EQ(e.doc()->writeSignalList(path, 0, -1), 1);
    const std::string text = readAll(path);
    EXPECT_NE(text.find(".timeMarker  100 LABEL start\n"), std::string::npos) << text;
    EXPECT_NE(text.find(".timeMarker  250 NULL NULL\n"), std::string::npos) << text;
    EXPECT_NE(text.find(".timeMarker  300 TIME NULL\n"), std::string::npos) << text;

    Editor back(true);
    int count = 0;
    std::string error;
    ASSERT_EQ(back.doc()->readSignalList(path, 0, &count, &error, false, nullptr), 1) << error;
    ASSERT_NE(back.doc()->viewLink(), nullptr);
    std::vector<NWave::SMarkerRecord> markers = back.doc()->viewLink()->Markers();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].time, 100);
    EXPECT_EQ(markers[0].kind, 2);
    EXPECT_EQ(markers[0].label, "start");
    EXPECT_EQ(markers[1].time, 250);
    EXPECT_EQ(markers[1].kind, 0);
    // The word NULL in the label's place reads back as an empty label, not as the text "NULL".
    EXPECT_EQ(markers[1].label, "");
    EXPECT_EQ(markers[2].kind, 1);
}

TEST(SignalList, ResultSignalsOfAListOpenedLaterShowTheirData)
{
    ScriptedUi ui;
    TempDir dir;
    std::filesystem::copy_file(std::string(PW_SOURCE_DIR) + "/examples/counter.vcd", dir.file("counter.vcd"));
    Editor e(true);
    ASSERT_EQ(e.manager.openDocument(dir.file("counter.vcd")), 1);
    const std::string path = dir.file("more.sig");
    // The three records differ in where their data can come from: a READ signal the dump has, a
    // READ signal it lacks, and a WRITE signal that needs no dump.
    writeAll(path, ".numSignalGroups  3\n" + block("/tb/q<7:0>", 0, "READ") + block("/tb/absent", 1, "READ") +
                       block("mine", 2));
    int count = 0;
    std::string error;
    // The document already shows the dump's signals, so the list is read in at a free row. Its
    // rows 0, 1 and 2 become start, start + 1 and start + 2.
    const int start = e.group()->findFreeRow();
    ASSERT_EQ(e.doc()->readSignalList(path, start, &count, &error, false, nullptr), 1) << error;
    // The dump's signal again, with its changes; a name the dump lacks and a
    // stimulus signal come in empty, as before.
    const CWaveSignal* q = e.group()->rowHead(start);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetSignal()->GetDataName(), dir.file("counter.vcd"));
    EXPECT_EQ(q->GetSignal()->EventCount(-1, -1), 301); // one change a clock, and the first value
    ASSERT_NE(e.group()->rowHead(start + 1), nullptr);
    // A READ signal without a match in the dump is no error: it keeps its row, but its data name
    // is "-d" and not the path of the dump.
    EXPECT_EQ(e.group()->rowHead(start + 1)->GetSignal()->GetDataName(), "-d");
    ASSERT_NE(e.group()->rowHead(start + 2), nullptr);
    EXPECT_FALSE(e.group()->rowHead(start + 2)->GetSignal()->IsReadOnly());
    EXPECT_TRUE(ui.Verify());
}
