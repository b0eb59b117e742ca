// The data library first: its names must not meet Qt's keyword macros.
#include "document/WaveGroup.h"
#include "nsim/store/SdsFile.h"

#include "wave/EditorRender.h"

#include "display/WaveSignal.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "wave/DesignBrowserModel.h"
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

bool anyRow(CWaveGroup* group)
{
    for (int r = 0; r < CWaveGroup::kRowCount; ++r)
        if (group->rowHead(r))
            return true;
    return false;
}
} // namespace

std::vector<std::string> PwMatchSignalNames(const std::vector<std::string>& names, const QString& pattern)
{
    // Leaves are chosen as the design browser's filter chooses them; a
    // pattern may also spell out a whole path ("tb/dut/*").
    const std::vector<std::string> patterns = CDesignBrowserModel::filterPatterns(pattern);
    if (patterns.empty())
        return names;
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

QImage PwRenderEditorImage(const CCommandLine& line, QString* error, SRenderInfo* info)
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

    CWaveDoc* doc = mgr.impl()->getDocument();
    CWaveGroup* group = doc ? doc->group() : nullptr;
    NSim::CSdsFile* data = group ? group->GetCurrentDataBase() : nullptr;
    // A pattern chooses the rows; a file without a signal list shows all its signals.
    if (group && data && (!line.signalPattern.isEmpty() || !anyRow(group))) {
        std::vector<std::string> names;
        for (const auto& v : data->GetVariables())
            names.push_back(v.name);
        names = PwMatchSignalNames(names, line.signalPattern);
        if (names.empty())
            return fail("no signal matches \"" + line.signalPattern + "\"");
        group->clearAll();
        const std::string dataName = group->GetCurrentDataName();
        int row = 0;
        for (const std::string& n : names) {
            if (row >= CWaveGroup::kRowCount)
                break;
            if (group->createSignalInRow(n, row, 0, dataName))
                ++row;
        }
        doc->updateAllViews(nullptr, CWaveDoc::HintRedrawAllFit);
        settle();
    }
    // The rows of a signal list come with the data's whole run too.
    mgr.onZoomToFit();
    if (line.hasRange) {
        if (CWaveWindow* w = mgr.impl()->getWaveWindow()) {
            w->SetVisibleRange(static_cast<CWaveWindow::Time>(line.rangeStart),
                               static_cast<CWaveWindow::Time>(line.rangeEnd));
            // The values column reads the range's start, not time 0.
            w->MoveTimeLine(static_cast<CWaveWindow::Time>(line.rangeStart));
        }
    }
    settle();
    if (info) {
        if (CWaveWindow* w = mgr.impl()->getWaveWindow()) {
            CWaveWindow::Time s = 0, e = 0;
            w->GetVisibleRange(s, e);
            info->visibleStart = s;
            info->visibleEnd = e;
            info->timeLine = w->GetMainTimeLine()->GetTime();
        }
        if (group) {
            group->SetTime(static_cast<CWaveGroup::Time>(info->timeLine));
            for (int r = 0; r < CWaveGroup::kRowCount; ++r)
                if (CWaveSignal* p = group->rowHead(r))
                    info->values.emplace_back(p->GetName(), p->GetValueText(false));
        }
    }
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
