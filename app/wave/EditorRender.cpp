#include "wave/EditorRender.h"

#include "host/WaveManager.h"
#include "wave/DocumentTab.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>

QImage PwRenderEditorImage(const CCommandLine& line, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (line.files.isEmpty())
        return fail("no file to render");
    QString path = line.files.front();
    if (!QFileInfo(path).isFile())
        return fail("Unable to open file: " + path);
    QWidget page;
    page.resize(line.size);
    CDocumentTab tab(&page);
    if (!tab.AttachEditor())
        return fail("the editor could not create its windows");
    page.show();
    QApplication::processEvents();
    if (!tab.Manager()->openDocument(QFileInfo(path).absoluteFilePath().toStdString()))
        return fail("Unable to open file: " + path);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return page.grab().toImage();
}

bool PwRenderEditor(const CCommandLine& line)
{
    QString error;
    QImage image = PwRenderEditorImage(line, &error);
    if (image.isNull()) {
        std::fprintf(stderr, "pellivar-wave: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    if (!image.save(line.render, "PNG")) {
        std::fprintf(stderr, "pellivar-wave: cannot write %s\n", line.render.toLocal8Bit().constData());
        return false;
    }
    return true;
}
