// One editor instance with its panes in an offscreen tab, driven with real
// Qt mouse events at pixel positions of the waveform window.
#pragma once

#include "document/WaveGroup.h" // before Qt headers
#include "nsim/core/Signal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "editing/WaveEdgeContainer.h"
#include "editing/WaveUndosContainer.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/wnd/Document.h"

class EditEditor
{
  public:
    explicit EditEditor(int width = 1000, int height = 400);

    NWave::CWaveManager::CImpl* impl() { return manager.impl(); }
    CWaveDoc* doc() { return impl()->getDocument(); }
    CWaveGroup* group() { return doc()->group(); }
    CWaveWindow* window() { return impl()->getWaveWindow(); }
    CWaveEdgeContainer* marks() { return window()->GetSelectedObjects(); }
    CWaveUndosContainer* undo() { return CWaveUndosContainer::Of(group()); }

    // A stimulus signal in the free row; events "time:state" separated by
    // blanks (a state longer than one character is a bus value's bits).
    CWaveSignal* add(const std::string& name, const std::string& events = "", int width = 1);
    // The signal's events in the same form.
    static std::string events(const CWaveSignal* p);

    // Shows [start, end) across the window and lets it paint.
    void show(CWaveWindow::Time start, CWaveWindow::Time end);
    // Client pixels of a time and of the middle of a row's wave.
    int x(CWaveWindow::Time t);
    int y(const CWaveSignal* p);

    void press(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void move(int x, int y, bool held = true);
    void release(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void click(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(x, y, mods);
        release(x, y, mods);
    }
    void doubleClick(int x, int y);
    // Press, a few moves, release.
    void drag(int x0, int y0, int x1, int y1);
    void command(unsigned id);

    QImage surface();
    std::string save(const QImage& img, const std::string& name);

    CDocument hostDoc;
    std::unique_ptr<QWidget> tab;
    NWave::CWaveManager manager;
    QWidget* root = nullptr;
};

class ScriptedEditUi : public CScriptedUiDriver
{
  public:
    ScriptedEditUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

unsigned PixelAt(const QImage& img, int x, int y);
