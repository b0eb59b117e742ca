/*
 * Drives an editor instance for tests and takes pictures of it. The constructor attaches the
 * document and, given a width, builds the panes in a tab; the picture methods flush pending events
 * and painting before they read pixels. textAreas reports rectangles in the tab's coordinates, the
 * same ones editorImage uses.
 */
#include "editor/TestEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "base/WaveView.h"
#include "display/WaveRuler.h"
#include "display/WaveSignalValue.h"
#include "display/WaveWindow.h"
#include "platform/wnd/ScrollView.h"

TestEditor::TestEditor(int width, int height, bool show)
{
    manager.setDocument(&hostDoc);
    // Without panes, tab and root stay null, so editorImage and textAreas must not be called.
    if (width <= 0)
        return;
    tab = std::make_unique<QWidget>();
    tab->resize(width, height);
    root = manager.createView(tab.get());
    if (show) {
        tab->show();
        QApplication::processEvents();
    }
}

TestEditor::~TestEditor() = default;

QImage TestEditor::waveImage()
{
    QApplication::processEvents();
    CWaveWindow* w = window();
    w->UpdateWindow();
    // The copy keeps its pixels when the window paints again.
    return w->Surface().copy();
}

QImage TestEditor::editorImage()
{
    QApplication::processEvents();
    if (auto* w = window())
        w->UpdateWindow();
    return tab->grab().toImage();
}

std::vector<QRect> TestEditor::textAreas()
{
    std::vector<QRect> areas;
    auto add = [&](const CWnd* wnd, QRect inWnd) {
        if (QWidget* w = wnd ? wnd->GetWidget() : nullptr) {
            // A null rectangle stands for the whole widget.
            if (inWnd.isNull())
                inWnd = QRect(QPoint(0, 0), w->size());
            areas.push_back(inWnd.translated(w->mapTo(tab.get(), QPoint(0, 0))));
        }
    };
    CWaveView* view = impl()->getView();
    add(view ? view->namesColumn() : nullptr, {});
    add(impl()->getValueView(), {});
    // The strip starts 17 above the baseline and is 14 high: baseline 30 gives rows 13 to 26.
    if (CWaveRuler* r = impl()->getRuler()) {
        // The tick labels and the time box; the ticks and tabs are ours.
        if (QWidget* w = r->GetWidget())
            add(r, QRect(0, r->GetBaseline() - 17, w->width(), 14));
        add(r->GetTimeEdit(), {});
    }
    return areas;
}

std::string TestEditor::save(const QImage& img, const std::string& name)
{
    const std::string dir = std::string(PW_BINARY_DIR) + "/test-display";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string path = dir + "/" + name;
    img.save(QString::fromStdString(path));
    return path;
}

ScriptedTestUi::ScriptedTestUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
