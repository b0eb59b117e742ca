// Opening a dump in the window a person sees: the range, the units and the
// values column as they are once everything has been laid out.
// The data library first: its names must not meet Qt's keyword macros.
#include "document/WaveGroup.h"

#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "wave/DocumentTab.h"
#include "wave/MainWindow.h"

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct ScriptedUi : CScriptedUiDriver
{
    ScriptedUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

CMainWindow::Options testOptions()
{
    CMainWindow::Options o;
    o.rememberRecent = false;
    return o;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

struct Shown
{
    CWaveWindow::Time start = -1, end = -1, dataStart = -1, dataEnd = -1;
};

Shown shownRange(CDocumentTab* tab)
{
    Shown s;
    CWaveWindow* w = tab->Manager()->impl()->getWaveWindow();
    CWaveGroup* g = tab->Manager()->impl()->getDocument()->group();
    if (!w || !g)
        return s;
    w->GetVisibleRange(s.start, s.end);
    NSim::SimTime ds = 0, de = 0;
    if (g->GetDataRange(ds, de)) {
        s.dataStart = static_cast<CWaveWindow::Time>(ds);
        s.dataEnd = static_cast<CWaveWindow::Time>(de);
    }
    return s;
}
} // namespace

// The sample with its companion list, and a bare dump: each opens showing
// its whole run, ending at the end of the data (neither a third further on
// nor, for a short dump, a thousand times further),
// in the file's own unit; also when the files of the command line are
// opened before the window first shows.
TEST(OpenPath, ADumpOpensShowingItsWholeRunInItsOwnUnit)
{
    QTemporaryDir dir;
    const QString withList = dir.filePath("counter.vcd");
    ASSERT_TRUE(QFile::copy(QString(PW_EXAMPLES_DIR) + "/counter.vcd", withList));
    ASSERT_TRUE(QFile::copy(QString(PW_EXAMPLES_DIR) + "/counter.sig", dir.filePath("counter.sig")));
    const QString bare = QString(PW_TEST_DATA) + "/vcd/fsm.vcd";
    // Its data ends long before a new document's default range does.
    const QString shortRun = QString(PW_TEST_DATA) + "/vcd/events_reals.vcd";

    struct Case
    {
        QString path;
        const char* units;
    };
    for (bool shownFirst : {true, false})
        for (const Case& c : {Case{withList, "ps"}, Case{bare, "fs"}, Case{shortRun, "us"}}) {
            SCOPED_TRACE(c.path.toStdString() + (shownFirst ? " shown first" : " shown after"));
            ScriptedUi ui;
            CMainWindow window(testOptions());
            window.resize(1100, 700);
            if (shownFirst) {
                window.show();
                settle();
            }
            ASSERT_TRUE(window.OpenFile(c.path));
            window.show();
            settle();
            CDocumentTab* tab = window.ActiveTab();
            ASSERT_NE(tab, nullptr);
            Shown s = shownRange(tab);
            ASSERT_GT(s.dataEnd, 0);
            EXPECT_EQ(s.start, 0);
            EXPECT_GE(s.end, s.dataEnd);
            // The window never shows fewer than 7 units.
            EXPECT_LE(s.end, std::max(s.dataEnd + s.dataEnd / 500, s.start + 7)) << "shows up to " << s.end;
            EXPECT_EQ(window.PaneText(5), c.units);
            // The "Opening ..." note of the read is gone once it is done.
            EXPECT_EQ(window.PaneText(0), QString::fromStdString(tab->PaneText(0)));
            EXPECT_FALSE(window.PaneText(0).startsWith("Opening"));
            // The companion list's rows are there (they change the values
            // column's width); a dump without one shows its top scope.
            CWaveGroup* g = tab->Manager()->impl()->getDocument()->group();
            EXPECT_NE(g->rowHead(0), nullptr);
        }
}
