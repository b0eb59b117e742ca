// The document: TOC save and reopen, Save As, the result signal question,
// failed saves, result files with their companion list, and the title.
#include "EditorFixture.h"

#include "base/WaveController.h"
#include "document/WaveDelayEdge.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"
#include "resources/Strings.h"

namespace {

// Lists each painter as "name@row" in the order the group hands them out. The iteration position
// lives in the group, started by beginRows and ended by a null from nextPainter. An overlay shares
// its base's row number, so comparing two such lists checks names, rows and stacking order at
// once.
std::vector<std::string> names(CWaveGroup* g)
{
    std::vector<std::string> out;
    g->beginRows(-1, -1);
    while (CWaveSignal* p = g->nextPainter())
        out.push_back(p->GetName() + "@" + std::to_string(p->GetRow()));
    return out;
}

// Path of a waveform in the shared test data. Tests that need neighbouring files, or that save
// beside the waveform, copy it into a TempDir first so the shared folder stays unchanged.
std::string fixture(const std::string& name)
{
    return std::string(PW_TEST_DATA) + "/vcd/" + name;
}

} // namespace

TEST(Document, SavedTocReopensWithTheSameRowsAndRecords)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string path = dir.file("design.toc");
    std::vector<std::string> before;
    {
        // The writing editor lives only in this block. It is gone before the file is reopened, so
        // whatever the second editor shows can only have come from disk.
        Editor e;
        CWaveSignal* a = e.add("a", 0);
        e.add("bus<3:0>", 2);
        // The overlay flag puts this signal on row 2 together with the bus, while row 1 stays
        // empty. The saved file therefore has to keep both the gap and the shared row.
        e.add("ov", 2, CWaveGroup::KindEditable | CWaveGroup::KindOverlay);
        a->GetSignal()->AddEvent(10, '1');
        a->GetSignal()->AddEvent(20, '0');
        e.group()->AddTextAnnotation("free\nnote", 15, 40, 60, 20);
        // The edge note is anchored at time 10 with offsets of 5 in time and 3 in height. After
        // reopening it must sit at time 10 + 5 = 15 and 3 below the label top of its signal.
        e.group()->AddEdgeAnnotation("rise", 10, a->GetSignal(), 5, 3, 30, 12);
        e.group()->AddDelay(10, a->GetSignal(), 20, e.group()->rowHead(2)->GetSignal(), 1, "setup");
        before = names(e.group());
        // With a .toc path already set, the save goes straight to that file. No file dialog is
        // scripted here.
        e.hostDoc.SetPathName(path, FALSE);
        e.manager.onSaveDocument();
        EXPECT_FALSE(e.hostDoc.IsModified());
    }
    Editor back;
    ASSERT_EQ(back.manager.openDocument(path), 1);
    EXPECT_EQ(names(back.group()), before);
    EXPECT_EQ(back.hostDoc.GetPathName(), path);
    EXPECT_FALSE(back.hostDoc.IsModified());
    NSim::CSignal* a = back.group()->FindSignal("a", true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->EventCount(), 2);
    ASSERT_EQ(back.group()->annotations().Count(), 2u);
    // The line break inside the text has to survive a file format that is itself made of lines.
    EXPECT_EQ(back.group()->annotations().Label(0)->GetText(), "free\nnote");
    const CWaveLabel& edge = *back.group()->annotations().Label(1);
    EXPECT_EQ(edge.GetText(), "rise");
    EXPECT_EQ(edge.anchorTime, 10);
    EXPECT_EQ(edge.time, 15);
    // The note must be tied to the signal again after loading. The height check below reads that
    // signal's label position, so a null has to stop the test here.
    ASSERT_NE(edge.signal, nullptr);
    EXPECT_EQ(edge.signal->GetName(), "a");
    EXPECT_EQ(edge.Top(), edge.signal->GetLabelTop() + 3);
    ASSERT_EQ(back.group()->delays().GetCount(), 1u);
    // The list hands out a base type, so the cast also proves that the reloaded entry is again a
    // delay edge, with a comment and a display mode.
    const auto* arrow = dynamic_cast<const CWaveDelayEdge*>(back.group()->delays().At(0));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->Comment(), "setup");
    EXPECT_EQ(arrow->DisplayMode(), CWaveDelayEdge::ShowComment);
}

TEST(Document, SaveAsAcceptsOnlyToc)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    e.add("a");
    // Set explicitly, so the refused and the cancelled save below are both judged against a
    // document known to be modified.
    e.hostDoc.SetModifiedFlag(TRUE);
    // Untitled: Save goes through Save As; another extension writes nothing.
    ui.ExpectFileDialog(dir.file("notes.txt"));
    // Dialogs are queued before the call that raises them, because saveDocument runs through them
    // before it returns: first the chosen name, then the complaint about its extension.
    ui.ExpectMessageBox(NWave::Str::kOnlyToc, IDOK);
    EXPECT_EQ(e.manager.saveDocument(""), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("notes.txt")));
    EXPECT_TRUE(e.hostDoc.IsModified());

    // A cancelled Save As leaves a modified document modified.
    ui.ExpectFileDialogCancel();
    EXPECT_EQ(e.manager.saveDocument(""), 0);

    ui.ExpectFileDialog(dir.file("work.TOC"));
    EXPECT_EQ(e.manager.saveDocument(""), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("work.TOC")));
    // The path keeps the capitals as chosen. The extension is compared without regard to case but
    // is not rewritten to lower case.
    EXPECT_EQ(e.hostDoc.GetPathName(), dir.file("work.TOC"));
    EXPECT_FALSE(e.hostDoc.IsModified());
    // The extension is compared ignoring case on the way back too.
    Editor back;
    EXPECT_EQ(back.manager.openDocument(dir.file("work.TOC")), 1);
    EXPECT_EQ(back.nameAt(0), "a");
    EXPECT_TRUE(ui.Verify());
}

TEST(Document, ResultSignalQuestionIsAskedOnce)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    // The data file is connected before the first save, so that save shows that a connection alone
    // raises no question. Only result signals among the rows do.
    ASSERT_EQ(e.doc()->connectDataFile(fixture("counter.vcd"), 0, 0), 1);
    e.add("stim", 0);
    // Only stimulus signals: no question.
    EXPECT_EQ(e.doc()->writeToc(dir.file("a.toc")), 1);

    const std::string data = e.group()->GetCurrentDataName();
    ASSERT_NE(e.group()->createSignalInRow("/tb/clk", -1, 0, data), nullptr);
    ASSERT_NE(e.group()->createSignalInRow("/tb/rst", -1, 0, data), nullptr);
    // Two result signals are present, so asking per signal would raise a second box. Cancel makes
    // writeToc return 0 before a file appears.
    ui.ExpectMessageBox(NWave::Str::kSimResultsNotSaved, IDCANCEL);
    EXPECT_EQ(e.doc()->writeToc(dir.file("b.toc")), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.toc")));
    // The earlier Cancel is not remembered: a new save asks again. The total of two boxes is
    // therefore one for each of the two saves with result signals.
    ui.ExpectMessageBox(NWave::Str::kSimResultsNotSaved, IDOK);
    EXPECT_EQ(e.doc()->writeToc(dir.file("b.toc")), 1);
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_TRUE(ui.Verify());
}

TEST(Document, FailedTocSaveKeepsThePreviousFile)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    // The names alone come to 10 × 25 + 40 × 26 = 1290 characters, well past the 512 bytes allowed
    // below, so the write is certain to fail part way.
    for (int i = 0; i < 50; ++i)
        e.add("signal_with_a_long_name_" + std::to_string(i));
    const std::string target = dir.file("old.toc");
    writeAll(target, "previous contents");

    {
        // The limit applies to the whole process, so it is confined to this block. Its destructor
        // restores the old value before the later saves, which need to succeed.
        FileSizeLimit limit(512); // the disk fills up part way through the new file
        // The last sentence is the system's text for the error a write gets at the size limit. It
        // can arrive as an error because FileSizeLimit ignores the signal that would otherwise end
        // the process.
        ui.ExpectMessageBox("Unable to open file to write:\n\n" + target + "\n\nFile too large.", IDOK);
        EXPECT_EQ(e.doc()->writeToc(target), 0);
    }
    EXPECT_EQ(readAll(target), "previous contents");
    // The folder held only old.toc, so a count of one shows that no partly written file was left
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1); // no leftovers

    // A target that is a directory cannot be replaced either.
    std::filesystem::create_directory(dir.file("blocked.toc"));
    // The wording is left open here. What matters is that the save reports failure and that the
    // directory still stands afterwards.
    ui.ExpectMessageBox(IDOK);
    EXPECT_EQ(e.doc()->writeToc(dir.file("blocked.toc")), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("blocked.toc")));

    // Saving to the first target now works, which shows that two failed saves left the document
    // complete and able to be written.
    EXPECT_EQ(e.doc()->writeToc(target), 1);
    EXPECT_NE(readAll(target), "previous contents");
    EXPECT_TRUE(ui.Verify());
}

TEST(Document, OpeningMissingTocSaysSo)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    // This row must outlive the failed open: a file that is not there is noticed before the
    // current rows are dropped. A file that opens but cannot be parsed does clear them, as the
    // unreadable TOC test shows.
    e.add("keep");
    const std::string path = dir.file("gone.toc");
    ui.ExpectMessageBox("Unable to open file:\n\n" + path, IDOK);
    EXPECT_EQ(e.manager.openDocument(path), 0);
    EXPECT_EQ(e.nameAt(0), "keep");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    // The type also carries the button bits, so the mask picks out the icon before comparing.
    EXPECT_EQ(ui.MessageBoxes()[0].type & MB_ICONMASK, MB_ICONSTOP);
}

TEST(Document, ResultFileOpensWithItsCompanionList)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string vcd = dir.file("counter.vcd");
    std::filesystem::copy_file(fixture("counter.vcd"), vcd);
    // A number directly after the base name makes a sibling, while "01" does not. Of the three
    // waveforms in the folder, two are connected.
    std::filesystem::copy_file(fixture("counter.vcd"), dir.file("counter1.vcd"));
    std::filesystem::copy_file(fixture("counter.vcd"), dir.file("counter01.vcd")); // not a sibling
    // The list shares the waveform's base name and folder, and it decides which signals appear and
    // on which rows.
    writeAll(dir.file("counter.sig"),
             ".numSignalGroups 2\n"
             ".signalName \"/tb/clk\"\n.signalRow 0\n.signalMode READ\n.signalType LOGIC\n.signalEnd\n"
             ".signalName \"/tb/q<7:0>\"\n.signalRow 1\n.signalMode READ\n.signalType LOGIC\n.signalEnd\n");
    Editor e;
    ASSERT_EQ(e.manager.openDocument(vcd), 1);
    EXPECT_EQ(e.group()->GetDataBases().size(), 2u);
    EXPECT_EQ(names(e.group()), (std::vector<std::string>{"/tb/clk@0", "/tb/q<7:0>@1"}));
    NSim::CSignal* q = e.group()->FindSignal("/tb/q<7:0>", true);
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->IsSimResultSignal());
    // More than one event means that real values were loaded from the waveform, not just a named
    // row created from the list.
    EXPECT_GT(q->EventCount(), 1);
}

TEST(Document, TitleComposition)
{
    ScriptedUi ui;
    Editor e;
    struct SCase
    {
        const char* text;
        const char* title;
    };
    // Both slash styles end a directory part, but a slash at the very start does not, so
    // "/top.toc" stays whole. Text that ends in "(New)" is cut down to just that.
    const SCase cases[] = {
        {"", "(New)"},
        {"(New)", "(New)"},
        {"dir/sub/a.toc", "a.toc"},
        {"C:\\w\\b.toc", "b.toc"},
        {"/top.toc", "/top.toc"},
        {"x(New)", "(New)"},
    };
    for (const SCase& c : cases) {
        e.doc()->setTitle(c.text);
        EXPECT_EQ(e.doc()->title(), c.title) << c.text;
    }
    // Connected only after the table, because a result file changes the titles. An unnamed
    // document then shows the result file alone, and a named one puts its own name in front.
    ASSERT_EQ(e.doc()->connectDataFile(fixture("counter.vcd"), 0, 0), 1);
    e.doc()->setTitle("(New)");
    EXPECT_EQ(e.doc()->title(), "[SIM] - counter.vcd");
    e.doc()->setTitle("w/a.toc");
    EXPECT_EQ(e.doc()->title(), "a.toc : [SIM] - counter.vcd");
}

TEST(Document, TimeOptionsApplyEachChange)
{
    ScriptedUi ui;
    Editor e(true);
    // These variables are global and shared by all editors, so the test sets its own starting
    // values and does not depend on what earlier tests left behind.
    NSim::g_simVars.Set(NSim::kSimCycleTime, 100L);
    NSim::g_simVars.Set(NSim::kSimResolution, "ns");
    NSim::g_simVars.Set(NSim::kSimPrecision, "ns");
    ui.ExpectDialog("Time Options", [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(10010), "100");
        d.SetText(10010, "250");
        // Control 251 is the resolution and 253 the precision. Both move to ps, since a precision
        // left at ns would be coarser than the new resolution.
        d.Select(251, "ps");
        d.Select(253, "ps"); // a precision coarser than the resolution is refused
        d.PressOK();
    });
    e.doc()->editTimeOptions();
    long cycle = 0;
    NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
    EXPECT_EQ(cycle, 250);
    EXPECT_EQ(e.group()->GetResolution(), "ps");
    EXPECT_TRUE(e.hostDoc.IsModified());
    EXPECT_EQ(e.impl()->getController()->statusText(4), "250 ps") << "in the new units";

    // A cycle that is not a time is refused by OK itself: the dialog stays
    // open with the typed text, so nothing is lost before correcting it.
    e.hostDoc.SetModifiedFlag(FALSE);
    // The script captures the UI driver because the message boxes come up while the dialog is
    // open, so they are queued from inside the script.
    ui.ExpectDialog("Time Options", [&ui](CDialogScript& d) {
        d.SetText(10010, "soon");
        // Queued ahead of the next selection, because moving to another control is what makes the
        // dialog check the cycle field.
        ui.ExpectMessageBox(NWave::Str::kInvalidTime, IDOK); // leaving the field
        d.Select(253, "fs");
        ui.ExpectMessageBox(NWave::Str::kInvalidTime, IDOK); // pressing OK
        d.PressOK();
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.GetText(10010), "soon");
        d.SetText(10010, "300");
        d.PressOK();
    });
    e.doc()->editTimeOptions();
    NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
    EXPECT_EQ(cycle, 300);
    // The precision was picked while the cycle text was still invalid. The refused OK must not
    // lose that choice.
    EXPECT_EQ(e.group()->GetTimePrecision(), "fs");
    EXPECT_TRUE(e.hostDoc.IsModified());
    EXPECT_TRUE(ui.Verify());
}

TEST(Document, BrokenResultFileIsReportedNotConnected)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string bad = dir.file("broken.vcd");
    // The header breaks off inside the scope and never reaches $enddefinitions, so the file exists
    // and can be opened but cannot be read as a complete VCD.
    writeAll(bad, "$timescale 1ns $end\n$scope module t $end\n$var wire 1 ! a\n");
    Editor e;
    ui.ExpectMessageBox(IDOK);
    EXPECT_EQ(e.manager.openDocument(bad), 0);
    EXPECT_EQ(e.group()->GetCurrentDataBase(), nullptr);
    ui.ExpectMessageBox("Unable to open file:\n\n" + dir.file("absent.vcd"), IDOK);
    EXPECT_EQ(e.manager.openDocument(dir.file("absent.vcd")), 0);
    EXPECT_TRUE(ui.Verify());
}

TEST(Document, OpenResultFileRemembersExtensionAndFilter)
{
    ScriptedUi ui;
    Editor e(true);
    // The 2 is the filter the scripted user picks. It has to come back as the initial filter of
    // the next dialog.
    ui.ExpectFileDialog(fixture("counter.vcd"), 2);
    e.doc()->openDataFile();
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    EXPECT_NE(e.group()->GetCurrentDataBase(), nullptr);
    // Cancelled, because only the settings the second dialog opens with are of interest. The
    // extension is kept without its dot.
    ui.ExpectFileDialogCancel();
    e.doc()->openDataFile();
    ASSERT_EQ(ui.FileDialogs().size(), 2u);
    EXPECT_EQ(ui.FileDialogs()[1].defaultExt, "vcd");
    EXPECT_EQ(ui.FileDialogs()[1].filterIndex, 2u);
    EXPECT_TRUE(ui.Verify());
}

TEST(Document, OpenOrCreateMakesAMissingTocAndNewResets)
{
    ScriptedUi ui;
    TempDir dir;
    Editor e;
    const std::string path = dir.file("fresh.toc");
    EXPECT_EQ(e.doc()->openOrCreate(""), 0);
    EXPECT_EQ(e.doc()->openOrCreate(path), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(e.hostDoc.GetPathName(), path);
    // Adding a row marks the document modified, so newDocument has a flag to clear. It does so
    // without a question, as no message box is scripted.
    e.add("x");
    EXPECT_TRUE(e.hostDoc.IsModified());
    EXPECT_EQ(e.manager.newDocument(), 1);
    EXPECT_FALSE(e.hostDoc.IsModified());
    EXPECT_EQ(e.doc()->title(), "(New)");
}

TEST(Document, UnreadableTocShowsTheLibraryErrorAndLeavesNoRows)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string path = dir.file("bad.toc");
    // The first three lines are well formed and the fourth is not, so reading fails after a signal
    // has been met. Neither that signal nor the old row may remain.
    writeAll(path, "# Pellivar Wave document\n.tocBody 1\n.signal \"a\" 1 0 LOGIC\nnot an event at all\n");
    Editor e;
    e.add("old");
    ui.ExpectMessageBox(IDOK);
    EXPECT_EQ(e.manager.openDocument(path), 0);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.find("bad.toc"), std::string::npos) << ui.MessageBoxes()[0].text;
    EXPECT_EQ(ui.MessageBoxes()[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(e.group()->firstRowHead(), nullptr);
}

TEST(Document, SaveNeverWritesOverTheResultFileItWasOpenedFrom)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string vcd = dir.file("run.vcd");
    std::filesystem::copy_file(fixture("counter.vcd"), vcd);
    const std::string original = readAll(vcd);
    Editor e;
    ASSERT_EQ(e.manager.openDocument(vcd), 1);
    e.hostDoc.SetPathName(vcd, FALSE); // hosts show the file they opened
    e.add("stim");
    // The current path is a waveform, not a TOC, so Save must ask for a name. The document then
    // takes the chosen .toc path and the waveform keeps its contents.
    ui.ExpectFileDialog(dir.file("run.toc"));
    e.manager.onSaveDocument();
    EXPECT_EQ(readAll(vcd), original);
    EXPECT_TRUE(std::filesystem::exists(dir.file("run.toc")));
    EXPECT_EQ(e.hostDoc.GetPathName(), dir.file("run.toc"));
    EXPECT_TRUE(ui.Verify());
}
