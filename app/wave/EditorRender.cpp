/*
 * Renders an editor view without showing a window and picks signals by name pattern.
 * PwRenderEditor chooses the output format and reports errors; PwRenderEditorImage builds a page
 * with a CDocumentTab, opens the file, selects rows through PwMatchSignalNames, sets the time
 * range and grabs the page. Events are run between these steps, so that layout and painting catch
 * up before the next one relies on them.
 */
#include "wave/EditorRender.h"

#include "host/WaveManager.h"
#include "wave/DesignBrowserModel.h"
#include "wave/DocumentTab.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>

namespace {
// Handling one event can queue others, such as a layout followed by a repaint, so several passes
// are made; the fixed count avoids waiting for an idle state.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}
} // namespace

std::vector<std::string> PwMatchSignalNames(const std::vector<std::string>& names, const QString& pattern)
{
    // Leaves are chosen as the design browser's filter chooses them; a
    // pattern may also spell out a whole path ("tb/dut/*").
    const std::vector<std::string> patterns = CDesignBrowserModel::filterPatterns(pattern);
    if (patterns.empty())
        return names;
    // The words are kept whole beside the leaf patterns, and in lower case because wildcardMatch
    // expects its pattern so.
    std::vector<std::string> paths;
    for (const QString& word : pattern.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        paths.push_back(word.toLower().toStdString());
    std::vector<std::string> out;
    for (const std::string& n : names) {
        const std::string_view name(n);
        const std::size_t slash = name.rfind('/');
        const std::string_view leaf = slash == std::string_view::npos ? name : name.substr(slash + 1);
        bool hit = CDesignBrowserModel::leafMatches(patterns, leaf);
        for (std::size_t i = 0; i < paths.size() && !hit; ++i)
            hit = paths[i].find('/') != std::string::npos &&
                  (CDesignBrowserModel::wildcardMatch(paths[i], name) ||
                   (name.size() > 1 && name[0] == '/' &&
                    CDesignBrowserModel::wildcardMatch(paths[i], name.substr(1))));
        if (hit)
            out.push_back(n);
    }
    return out;
}

QImage PwRenderEditorImage(const CCommandLine& line, QString* error, SRenderInfo* info,
                           const QString& vectorPath)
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
    // With this attribute show() still lays out and polishes the widgets, but no window appears.
    page.setAttribute(Qt::WA_DontShowOnScreen, true);
    page.resize(line.size);
    // Declared after page so that it is destroyed first: the editor goes while its page still
    // exists.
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
    // Rows that came with the file are kept when no pattern is given. A pattern replaces them, and
    // an empty pattern on a file without rows selects every name.
    if (!all.empty() && (!line.signalPattern.isEmpty() || !mgr.hasRows())) {
        const std::vector<std::string> names = PwMatchSignalNames(all, line.signalPattern);
        if (names.empty())
            return fail("no signal matches \"" + line.signalPattern + "\"");
        mgr.showSignals(names);
        settle();
    }
    // The rows of a signal list come with the data's whole run too.
    mgr.onZoomToFit();
    // Must follow the zoom to fit, which would otherwise replace the requested range.
    if (line.hasRange) {
        mgr.setVisibleRange(line.rangeStart, line.rangeEnd);
        // The values column reads the range's start, not time 0.
        mgr.moveTimeLine(line.rangeStart);
    }
    settle();
    // Read after the events have run and before the export, so info is filled even when the export
    // fails.
    if (info) {
        mgr.getVisibleRange(info->visibleStart, info->visibleEnd);
        info->timeLine = mgr.timeLineTime();
        info->values = mgr.rowValues();
    }
    if (!vectorPath.isEmpty()) {
        std::string why;
        if (!mgr.exportPicture(vectorPath.toStdString(), why))
            return fail(QString::fromStdString(why));
    }
    return page.grab().toImage();
}

bool PwRenderEditor(const CCommandLine& line)
{
    QString error;
    // PDF and SVG come from the editor's own painter, as vectors.
    const QString suffix = QFileInfo(line.render).suffix().toLower();
    const bool vector = suffix == "pdf" || suffix == "svg";
    // For "out.svg" the render path goes along as vectorPath, so a non-null image means that file
    // is already written and the PNG step is skipped. Any other suffix is saved as PNG data,
    // whatever it says.
    QImage image = PwRenderEditorImage(line, &error, nullptr, vector ? line.render : QString());
    if (!image.isNull() && vector)
        return true;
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
