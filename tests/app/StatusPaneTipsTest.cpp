// The status panes say what they show.
#include "wave/MainWindow.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(StatusPanes, EachPaneTellsWhatItShows)
{
    CMainWindow::Options o;
    // No document or editor is made, so the tips must be there as soon as the window is built.
    o.attachEditors = false;
    o.rememberRecent = false;
    CMainWindow w(o);
    const struct
    {
        const char* pane;
        const char* says;
    } cases[] = {{"Time", "time line"},
                 {"Delta", "marker"},
                 {"Grid", "grid"},
                 {"Cycle", "cycle"},
                 {"Units", "resolution"}};
    for (const auto& c : cases) {
        // The labels are found by object name, so renaming a pane breaks this lookup even if its
        // tip is unchanged.
        QLabel* l = w.findChild<QLabel*>(c.pane);
        ASSERT_NE(l, nullptr) << c.pane;
        EXPECT_TRUE(l->toolTip().contains(c.says)) << c.pane << ": " << l->toolTip().toStdString();
    }
}
