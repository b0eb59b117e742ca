// The data library first: its names must not meet Qt's keyword macros.
#include "document/WaveGroup.h"

#include "base/WaveController.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "wave/CommandLine.h"
#include "wave/DesignBrowser.h"
#include "wave/DocumentTab.h"
#include "wave/MainWindow.h"
#include "wave/ShellCommands.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
struct ScriptedUi : CScriptedUiDriver
{
    // Whatever the driver reports through this callback fails the running test. The tests create
    // it before the window and queue each answer before the step that asks for it.
    ScriptedUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

CMainWindow::Options testOptions(bool editors = true)
{
    CMainWindow::Options o;
    o.attachEditors = editors;
    o.rememberRecent = false;
    return o;
}

const QString kCounter = QString(PW_TEST_DATA) + "/vcd/counter.vcd";

// An action's state is only as fresh as the last UpdateCommandUI, so it is refreshed before it is
// read. Reading isEnabled directly after a change could return the state from before it.
bool enabled(CMainWindow& w, UINT id)
{
    w.UpdateCommandUI();
    return w.Action(id)->isEnabled();
}

bool checked(CMainWindow& w, UINT id)
{
    w.UpdateCommandUI();
    return w.Action(id)->isChecked();
}
} // namespace

TEST(Shell, EveryExportedCommandHasAMenuItemWithItsLabel)
{
    CMainWindow w(testOptions());
    // Only the direct entries of each top menu are gathered, so a command moved into a submenu
    // would fail the search below.
    std::vector<QAction*> inMenus;
    for (QAction* top : w.menuBar()->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                inMenus.push_back(a);
    for (const auto& c : EditorCommands()) {
        QAction* a = w.Action(c.id);
        ASSERT_NE(a, nullptr) << c.menuText;
        // This compares pointers: the menu must hold the very action that Action(id) returns,
        // since a second one with the same label would not follow its enabled and checked state.
        EXPECT_NE(std::find(inMenus.begin(), inMenus.end(), a), inMenus.end()) << c.menuText;
        EXPECT_EQ(a->text().toStdString(), c.menuText);
    }
    // The generator entries carry the editor's labels and prompts.
    QAction* clock = w.Action(PwCmd::GeneratorsClock);
    EXPECT_EQ(clock->text(), "&Clock...");
    EXPECT_EQ(clock->statusTip(), "Generate clock signal");
    EXPECT_EQ(clock->toolTip(), "Clock Generator");
    // The count takes in any separators, as actions() lists them too. Adding or removing either
    // kind of entry means changing this number.
    EXPECT_EQ(w.Menu("Generators")->actions().size(), 13);
}

TEST(Shell, EditorCommandsAreDisabledUntilAnEditorIsAttached)
{
    // Without editors a tab can exist with nothing in it to act on. That separates commands that
    // need only a tab, such as Close, from those that need an editor, such as Save and Zoom In.
    CMainWindow bare(testOptions(false));
    EXPECT_TRUE(enabled(bare, PwCmd::FileNew));
    for (const auto& c : EditorCommands())
        EXPECT_FALSE(enabled(bare, c.id)) << c.menuText;
    bare.NewDocument(); // a tab, but no editor in it
    ASSERT_EQ(bare.TabCount(), 1);
    EXPECT_FALSE(enabled(bare, PwCmd::ZoomIn));
    EXPECT_FALSE(enabled(bare, PwCmd::FileSave));
    EXPECT_TRUE(enabled(bare, PwCmd::FileClose));

    CMainWindow w(testOptions());
    EXPECT_FALSE(enabled(w, PwCmd::AddEdge));
    w.NewDocument();
    ASSERT_TRUE(w.ActiveTab()->HasEditor());
    // Commands that wait for something in the document: history, selected
    // signals outside any set, a selected set, a selected signal, any signal,
    // stimulus to export, a range to go back to, a change to step to.
    const std::set<UINT> waiting = {
        PwCmd::EditUndo,      PwCmd::EditRedo,       PwCmd::SignalGroup,         PwCmd::SignalUngroup,
        PwCmd::SignalShiftUp, PwCmd::SignalClearAll, PwCmd::FileExportTestbench, PwCmd::ZoomPrevious,
        PwCmd::NextChange,    PwCmd::PreviousChange, PwCmd::ZoomSelection,       PwCmd::SignalDelete};
    // Commands whose tool or feature is not built yet wait, disabled.
    const std::set<UINT> unbuilt = {};
    // The test is exact in both directions: ZoomIn is in neither set and must be enabled, EditUndo
    // is in waiting and must be disabled. A new command that starts out disabled on an empty
    // document has to be added to one of the sets.
    for (const auto& c : EditorCommands())
        EXPECT_EQ(enabled(w, c.id), !waiting.count(c.id) && !unbuilt.count(c.id)) << c.menuText;
}

TEST(Shell, ToolCommandsCheckTheirMenuItemAndToolButton)
{
    CMainWindow w(testOptions());
    w.NewDocument();
    w.show();
    // The tool bar makes its own button for the action, and the cast gives null if that widget is
    // some other kind. The button is checked apart from the action because it is what the user
    // sees.
    QToolButton* edgeButton =
        qobject_cast<QToolButton*>(w.ToolBar("Tools")->widgetForAction(w.Action(PwCmd::AddEdge)));
    ASSERT_NE(edgeButton, nullptr);

    ASSERT_TRUE(w.RunCommand(PwCmd::AddEdge));
    EXPECT_TRUE(checked(w, PwCmd::AddEdge));
    EXPECT_TRUE(edgeButton->isChecked());
    EXPECT_FALSE(checked(w, PwCmd::SelectObjects));
    // A second press goes back to selecting.
    ASSERT_TRUE(w.RunCommand(PwCmd::AddEdge));
    EXPECT_FALSE(checked(w, PwCmd::AddEdge));
    EXPECT_FALSE(edgeButton->isChecked());
    EXPECT_TRUE(checked(w, PwCmd::SelectObjects));
    // The add-signal tool does not toggle.
    w.RunCommand(PwCmd::AddSignal);
    // Run twice on purpose: if this tool toggled as Add Edge does, the second run would go back to
    // selecting and the check below would fail.
    w.RunCommand(PwCmd::AddSignal);
    EXPECT_TRUE(checked(w, PwCmd::AddSignal));

    // Each tab has its own tool.
    w.NewDocument();
    EXPECT_FALSE(checked(w, PwCmd::AddSignal));
    // The first tab still has the add-signal tool, although the second was opened with the
    // selecting tool in between.
    w.SetActiveTab(0);
    EXPECT_TRUE(checked(w, PwCmd::AddSignal));
    // With no tab left there is no tool to show, so the item must lose its check mark as well as
    // being disabled.
    w.CloseAll();
    EXPECT_FALSE(checked(w, PwCmd::AddSignal));
    EXPECT_FALSE(enabled(w, PwCmd::AddSignal));
}

TEST(Shell, StatusPanesShowTheActiveEditorsTexts)
{
    CMainWindow w(testOptions());
    CDocumentTab* first = w.NewDocument();
    // The text is set on the controller of one tab and read from the window, so it has to travel
    // through the tab to the shown pane.
    first->Manager()->impl()->getController()->SetStatusText(CWaveController::PaneTime, "T 120 ns");
    first->Manager()->impl()->getController()->SetStatusText(CWaveController::PaneUnits, "ns");
    EXPECT_EQ(w.PaneText(1), "T 120 ns");
    EXPECT_EQ(w.PaneText(5), "Resolution: ns") << "the pane says the unit is the resolution, not the ruler's";
    CDocumentTab* second = w.NewDocument();
    EXPECT_EQ(w.PaneText(1), QString::fromStdString(second->PaneText(1)));
    // This arrives while the second tab is shown. It must not appear now, yet it must be kept,
    // because switching back to the first tab shows it.
    first->Manager()->impl()->getController()->SetStatusText(CWaveController::PaneTime, "T 140 ns");
    EXPECT_NE(w.PaneText(1), "T 140 ns"); // not the shown tab
    w.SetActiveTab(0);
    EXPECT_EQ(w.PaneText(1), "T 140 ns");
}

TEST(Shell, OpeningFilesMakesTabsAndRemembersThem)
{
    ScriptedUi ui;
    CMainWindow w(testOptions());
    w.NewDocument();
    ASSERT_TRUE(w.OpenFile(kCounter));
    EXPECT_EQ(w.TabCount(), 1); // the untouched new document was replaced
    EXPECT_EQ(w.Tabs()->tabText(0), "counter.vcd");
    EXPECT_EQ(w.RecentFiles().front(), QFileInfo(kCounter).absoluteFilePath());
    // Opening it again shows the tab it is in.
    w.NewDocument();
    // The new document above took over as current tab, so index 0 proves that the window went back
    // to the file's tab and did not load it a second time.
    EXPECT_TRUE(w.OpenFile(kCounter));
    EXPECT_EQ(w.Tabs()->currentIndex(), 0);

    // The answer is queued before the call because the box comes up inside OpenFiles, which
    // returns only after it is closed.
    ui.ExpectMessageBox("Unable to open file:\n\n/no/such/file.vcd", IDOK);
    EXPECT_FALSE(w.OpenFiles({"/no/such/file.vcd"}));
    // The two tabs are the dump and the new document; the failed open must neither add one nor use
    // up the empty one.
    EXPECT_EQ(w.TabCount(), 2);
}

TEST(Shell, DroppedFilesAreOpened)
{
    CMainWindow w(testOptions());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(kCounter)});
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The events are sent straight to the window, past the drag handling of Qt, which delivers a
    // drop only where the drag was accepted. The acceptance is therefore asserted before the drop
    // is sent.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QApplication::sendEvent(&w, &drop);
    ASSERT_EQ(w.TabCount(), 1);
    EXPECT_EQ(w.Tabs()->tabText(0), "counter.vcd");
}

TEST(Shell, ClosingAModifiedDocumentAsksFirst)
{
    ScriptedUi ui;
    CMainWindow w(testOptions());
    CDocumentTab* tab = w.NewDocument();
    // Setting the flag alone must mark the tab's title with a star; no edit is made to the
    // document.
    tab->Document().SetModifiedFlag(TRUE);
    EXPECT_EQ(w.Tabs()->tabText(0), "(New) *");

    ui.ExpectMessageBox("Save changes to (New)?", IDCANCEL);
    EXPECT_FALSE(w.CloseTab(0));
    EXPECT_EQ(w.TabCount(), 1);
    // The type also carries icon and default button bits. The mask leaves just the set of buttons,
    // which must offer Cancel besides Yes and No.
    EXPECT_EQ(ui.MessageBoxes().back().type & MB_TYPEMASK, MB_YESNOCANCEL);

    // Exit asks the same question and stays when cancelled.
    w.show();
    ui.ExpectMessageBox("Save changes to (New)?", IDCANCEL);
    // The command reports success although the user cancelled: the result says that it was run,
    // not that the window closed.
    ASSERT_TRUE(w.RunCommand(PwCmd::AppExit));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.TabCount(), 1);

    // The question comes a third time because cancelling leaves the document modified. Answering
    // No closes the tab without a file dialog, and none is queued here.
    ui.ExpectMessageBox("Save changes to (New)?", IDNO);
    EXPECT_TRUE(w.CloseTab(0));
    EXPECT_EQ(w.TabCount(), 0);
}

TEST(Shell, SaveAsWritesATocFileThroughTheEditorsDialog)
{
    QTemporaryDir dir;
    ScriptedUi ui;
    CMainWindow w(testOptions());
    CDocumentTab* tab = w.NewDocument();
    tab->Document().SetModifiedFlag(TRUE);
    std::string target = dir.filePath("stimulus.toc").toStdString();
    // The scripted dialog hands back this path as if the user had typed it. The file, the path
    // name, the tab title and the modified flag must then all agree.
    ui.ExpectFileDialog(target);
    ASSERT_TRUE(w.SaveActiveAs());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(target)));
    EXPECT_EQ(tab->PathName(), target);
    EXPECT_EQ(w.Tabs()->tabText(0), "stimulus.toc");
    EXPECT_FALSE(tab->IsModified());

    // A cancelled Save As keeps the old name.
    tab->Document().SetModifiedFlag(TRUE);
    // The document is marked as modified again first; otherwise the last check could not tell a
    // cancelled save from a finished one, which clears the flag.
    ui.ExpectFileDialogCancel();
    EXPECT_FALSE(w.SaveActiveAs());
    EXPECT_EQ(tab->PathName(), target);
    EXPECT_TRUE(tab->IsModified());
}

TEST(CommandLine, OptionsAndFiles)
{
    // Options come in pairs of name and value, and what is left over becomes the files, in the
    // order given. The range 0:5000 starts at zero, so hasRange is what tells it from no range at
    // all.
    CCommandLine c = CCommandLine::Parse({"--render", "out.png", "--size", "800x400", "--range", "0:5000",
                                          "--signals", "tb/*", "a.vcd", "b.toc"});
    EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.render, "out.png");
    EXPECT_EQ(c.size, QSize(800, 400));
    EXPECT_TRUE(c.hasRange);
    EXPECT_EQ(c.rangeEnd, 5000);
    EXPECT_EQ(c.signalPattern, "tb/*");
    EXPECT_EQ(c.files, (QStringList{"a.vcd", "b.toc"}));

    // Each case names a fragment of the expected message, so the rest of the wording may change.
    // The backward range 9:3 comes with an output and a file, which leaves the range as the only
    // thing to complain about.
    struct Bad
    {
        QStringList args;
        const char* why;
    };
    const Bad bad[] = {
        {{"--size", "800"}, "--size"},
        {{"--size"}, "needs a value"},
        {{"--range", "9:3", "--render", "o.png", "a.vcd"}, "--range"},
        {{"--render", "o.png"}, "needs a file"},
        {{"--frobnicate"}, "unknown option"},
    };
    for (const Bad& b : bad) {
        CCommandLine r = CCommandLine::Parse(b.args);
        EXPECT_TRUE(r.error.contains(b.why))
            << b.args.join(' ').toStdString() << ": " << r.error.toStdString();
    }
}

TEST(Shell, OpenResultFileFeedsTheDesignBrowserWhichAddsSignals)
{
    // Adding signals rewrites the companion list beside the dump: use a copy.
    QTemporaryDir dir;
    QString dump = dir.filePath("counter.vcd");
    ASSERT_TRUE(QFile::copy(kCounter, dump));
    ScriptedUi ui;
    CMainWindow w(testOptions());
    CDocumentTab* tab = w.NewDocument();
    ui.ExpectFileDialog(dump.toStdString());
    ASSERT_TRUE(w.RunCommand(PwCmd::FileOpenResult));
    // The dialog was already answered during RunCommand, so its filters are read afterwards from
    // the driver's record.
    EXPECT_EQ(ui.FileDialogs().back().filters.size(), 6u); // result kinds, then TOC
    // Captioned as a tab that opened the file directly.
    EXPECT_EQ(tab->Caption(), "counter.vcd");
    EXPECT_EQ(tab->PathName(), QFileInfo(dump).absoluteFilePath().toStdString());
    EXPECT_EQ(w.windowTitle(), "counter.vcd - Pellivar Wave");
    QAbstractItemModel* model = w.Browser()->tree()->model();
    ASSERT_EQ(model->rowCount(), 1);

    // Find the signal "rst" in the tree and add it as a person would.
    w.Browser()->tree()->expandAll();
    // The search starts at the first top row and goes down through the children, stopping at one
    // hit. It needs the exact text, so a longer name that contains "rst" is not taken.
    QModelIndexList hits =
        model->match(model->index(0, 0), Qt::DisplayRole, "rst", 1, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(hits.isEmpty());
    // addSelected works from the tree's selection, so the whole row is selected and anything
    // selected before is dropped; otherwise more than one signal could be added.
    w.Browser()->tree()->selectionModel()->select(hits.front(), QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
    // The new tab shows the top scope's four signals; the added one follows.
    CWaveGroup* group = tab->Manager()->impl()->getDocument()->group();
    // Rows count from 0, so a head at 3 and none at 4 means exactly four rows. The added signal
    // must then appear at 4.
    ASSERT_NE(group->rowHead(3), nullptr);
    ASSERT_EQ(group->rowHead(4), nullptr);
    ASSERT_TRUE(w.Browser()->addSelected());
    ASSERT_NE(group->rowHead(4), nullptr);
    EXPECT_NE(group->rowHead(4)->GetName().find("rst"), std::string::npos);

    // Closing the document empties the browser; the added signal is a
    // change to keep or drop.
    ui.ExpectMessageBox("Save changes to counter.vcd?", IDNO);
    w.CloseAll();
    // The model pointer was taken before the document closed, so the browser must empty that same
    // model. Replacing it with a new one would leave this pointer dangling.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(ui.Verify());
}

TEST(Shell, EditDeleteRemovesTheSelectedSignalsOnlyWhenThereAreAny)
{
    QTemporaryDir dir;
    QString dump = dir.filePath("counter.vcd");
    ASSERT_TRUE(QFile::copy(kCounter, dump));
    ScriptedUi ui;
    CMainWindow w(testOptions());
    CDocumentTab* tab = w.NewDocument();
    ui.ExpectFileDialog(dump.toStdString());
    ASSERT_TRUE(w.RunCommand(PwCmd::FileOpenResult));
    CWaveGroup* group = tab->Manager()->impl()->getDocument()->group();
    ASSERT_NE(group->rowHead(1), nullptr);
    EXPECT_FALSE(enabled(w, PwCmd::SignalDelete));
    // The name is copied before the deletion, since the row it belongs to is expected to move from
    // 1 to 0.
    const std::string second = group->rowHead(1)->GetName();
    group->rowHead(0)->Select(true);
    ASSERT_TRUE(enabled(w, PwCmd::SignalDelete));
    ASSERT_TRUE(w.RunCommand(PwCmd::SignalDelete));
    ASSERT_NE(group->rowHead(0), nullptr);
    EXPECT_EQ(group->rowHead(0)->GetName(), second);
    // The deleted row was the only one selected, and the row that moved into its place must not
    // inherit the selection.
    EXPECT_FALSE(enabled(w, PwCmd::SignalDelete));
    ui.ExpectMessageBox("Save changes to counter.vcd?", IDNO);
    w.CloseAll();
    EXPECT_TRUE(ui.Verify());
}

// Within each menu, and along the menu bar, every item has its own mnemonic,
// so a key press picks one item rather than cycling through several.
TEST(Shell, MnemonicsAreUniqueInEveryMenu)
{
    CMainWindow w(testOptions());
    // For "&Clock..." this gives "c", lower-cased because the keys ignore case. A text with no
    // ampersand, or with one only at its very end, gives a null character.
    auto mnemonic = [](const QString& text) {
        const int at = text.indexOf('&');
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    // Separators and hidden items are passed over, as no key can pick them. Each call has its own
    // map, so the same letter may serve in two different menus.
    auto check = [&](const QList<QAction*>& actions, const QString& where) {
        std::map<QChar, QString> seen;
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QChar m = mnemonic(a->text());
            EXPECT_FALSE(m.isNull()) << where.toStdString() << ": " << a->text().toStdString();
            if (m.isNull())
                continue;
            // emplace leaves an existing entry alone, so on a clash the iterator still points to
            // the first item with that letter and the message can name both.
            auto [it, fresh] = seen.emplace(m, a->text());
            EXPECT_TRUE(fresh) << where.toStdString() << ": " << a->text().toStdString() << " and "
                               << it->second.toStdString();
        }
    };
    check(w.menuBar()->actions(), "menu bar");
    for (QAction* top : w.menuBar()->actions())
        if (top->menu())
            check(top->menu()->actions(), top->text());
}
