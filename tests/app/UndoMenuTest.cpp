// Edit > Undo / Redo follow the document's history: enabled only with
// something to do, named after it, with both redo shortcuts.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"

#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "wave/DocumentTab.h"
#include "wave/MainWindow.h"
#include "wave/ShellCommands.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

struct ScriptedUi : CScriptedUiDriver
{
    ScriptedUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

// The label, as well as the enabled state, follows the history only when the commands are updated,
// so every check fetches the action through here.
QAction* Updated(CMainWindow& w, UINT id)
{
    w.UpdateCommandUI();
    return w.Action(id);
}

} // namespace

TEST(UndoMenu, FollowsTheHistoryAndNamesWhatItWouldDo)
{
    ScriptedUi ui;
    CMainWindow::Options o;
    o.rememberRecent = false;
    CMainWindow w(o);
    w.NewDocument();
    ASSERT_TRUE(w.ActiveTab()->HasEditor());
    CWaveGroup* g = w.ActiveTab()->Manager()->impl()->getDocument()->group();
    EXPECT_FALSE(Updated(w, PwCmd::EditUndo)->isEnabled());
    EXPECT_FALSE(Updated(w, PwCmd::EditRedo)->isEnabled());

    CWaveSignal* p = g->createSignalInRow("a", -1, CWaveGroup::KindEditable, "-d");
    ASSERT_NE(p, nullptr);
    // Adding this one edge makes the step whose name the menu shows. The checks below rely on its
    // being the latest in the history.
    p->AddEvent(10, '1', true);
    QAction* undo = Updated(w, PwCmd::EditUndo);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text().toStdString(), "&Undo Add Edge");
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));

    ASSERT_TRUE(w.RunCommand(PwCmd::EditUndo));
    // Undo takes back the edge and not the signal, so p may still be used here and after the redo.
    EXPECT_EQ(p->GetSignal()->EventCount(), 0);
    QAction* redo = Updated(w, PwCmd::EditRedo);
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text().toStdString(), "&Redo Add Edge");
    // shortcut() gives just the first key sequence, so the full list is searched for the two that
    // Redo has.
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence("Ctrl+Y")));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));

    ASSERT_TRUE(w.RunCommand(PwCmd::EditRedo));
    EXPECT_EQ(p->GetSignal()->EventCount(), 1);
    // The only undone step has been done again, so Redo is disabled and its label must drop "Add
    // Edge" and go back to the plain word.
    EXPECT_FALSE(Updated(w, PwCmd::EditRedo)->isEnabled());
    EXPECT_EQ(Updated(w, PwCmd::EditRedo)->text().toStdString(), "&Redo");
}
