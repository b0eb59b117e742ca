// The host's viewer for files the editor names: the comparison log opened
// from View Log File lands in one viewer per file, read again on each request.
#include "document/WaveGroup.h"

#include "document/WaveDoc.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "wave/DocumentTab.h"
#include "wave/LogViewer.h"
#include "wave/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

int viewerCount()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<CLogViewer*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

} // namespace

TEST(LogViewer, TheDocumentsRequestOpensTheLogOnceAndRereadsIt)
{
    CMainWindow::Options o;
    o.rememberRecent = false;
    CMainWindow w(o);
    QTemporaryDir dir;
    const QString log = dir.filePath("simcomp.log");
    write(log, "Number of Mismatches: 3\n");
    w.NewDocument();
    ASSERT_TRUE(w.ActiveTab() && w.ActiveTab()->HasEditor());
    CWaveDoc* doc = w.ActiveTab()->Manager()->impl()->getDocument();

    ASSERT_EQ(doc->showFile(log.toStdString(), "none", 0), 1);
    EXPECT_EQ(viewerCount(), 1);
    CLogViewer* viewer = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<CLogViewer*>(t))
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Text(), "Number of Mismatches: 3\n");

    // A later run's log shows in the same window.
    write(log, "Number of Mismatches: 0\n");
    ASSERT_EQ(doc->showFile(log.toStdString(), "none", 0), 1);
    EXPECT_EQ(viewerCount(), 1);
    EXPECT_EQ(viewer->Text(), "Number of Mismatches: 0\n");

    // A file that cannot be read opens nothing and says so to the caller.
    EXPECT_EQ(doc->showFile(dir.filePath("missing.log").toStdString(), "none", 0), 0);
    EXPECT_EQ(viewerCount(), 1);
    viewer->close();
    QApplication::processEvents();
}
