#include "wave/Application.h"

#include "platform/ui/MessageBox.h"
#include "wave/EditorRender.h"
#include "wave/HeadlessUiDriver.h"
#include "wave/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <optional>

QString PwVersionText()
{
    return QString("pellivar-wave %1").arg(PW_VERSION);
}

bool PwSaveScreenshot(CMainWindow& window, const QString& path)
{
    window.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    window.UpdateCommandUI();
    QImage image = window.grab().toImage();
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "pellivar-wave: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

int PwRunWave(const CCommandLine& line)
{
    AfxSetAppName("Pellivar Wave");
    // A picture is made with no one to answer: a question left open would
    // wait forever.
    std::optional<CHeadlessUiDriver> headless;
    if (!line.render.isEmpty() || !line.screenshot.isEmpty())
        headless.emplace();
    if (!line.render.isEmpty())
        return PwRenderEditor(line) ? 0 : 1;

    CMainWindow window;
    // Files are read at the size they are shown at.
    window.show();
    bool opened = true;
    if (line.files.isEmpty())
        window.NewDocument();
    else
        opened = window.OpenFiles(line.files);
    // The picture is still made when a file failed (it shows the window as
    // it is), but the run does not count as a success.
    if (!line.screenshot.isEmpty())
        return PwSaveScreenshot(window, line.screenshot) && opened ? 0 : 1;
    return QApplication::exec();
}
