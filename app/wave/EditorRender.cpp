#include "wave/EditorRender.h"

#include "host/WaveManager.h"
#include "wave/DocumentTab.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>

namespace {
void settle()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}
} // namespace

std::vector<std::string> PwMatchSignalNames(const std::vector<std::string>& names, const QString& pattern)
{
    if (pattern.isEmpty())
        return names;
    QString rx;
    for (QChar c : pattern)
        rx += c == '*' ? QString(".*") : c == '?' ? QString(".") : QRegularExpression::escape(QString(c));
    QRegularExpression re(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption);
    std::vector<std::string> out;
    for (const std::string& n : names) {
        QString q = QString::fromStdString(n);
        QString leaf = q.mid(q.lastIndexOf('/') + 1);
        if (re.match(q).hasMatch() || (q.startsWith('/') && re.match(q.mid(1)).hasMatch()) ||
            re.match(leaf).hasMatch())
            out.push_back(n);
    }
    return out;
}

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
    page.setAttribute(Qt::WA_DontShowOnScreen, true);
    page.resize(line.size);
    CDocumentTab tab(&page);
    if (!tab.AttachEditor())
        return fail("the editor could not create its windows");
    page.show();
    settle();
    NWave::CWaveManager& mgr = *tab.Manager();
    if (!mgr.openDocument(QFileInfo(path).absoluteFilePath().toStdString()))
        return fail("Unable to open file: " + path);
    settle();

    // A pattern chooses the rows; a file without a signal list shows all its signals.
    const std::vector<std::string> all = mgr.dataSignalNames();
    if (!all.empty() && (!line.signalPattern.isEmpty() || !mgr.hasRows())) {
        const std::vector<std::string> names = PwMatchSignalNames(all, line.signalPattern);
        if (names.empty())
            return fail("no signal matches \"" + line.signalPattern + "\"");
        mgr.showSignals(names);
        settle();
        mgr.onZoomToFit();
    }
    if (line.hasRange)
        mgr.setVisibleRange(line.rangeStart, line.rangeEnd);
    settle();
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
