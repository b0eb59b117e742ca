// One editor instance with its panes in an offscreen tab, for the display
// tests, plus helpers to render and read pixels.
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
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/wnd/Document.h"

class DisplayEditor
{
  public:
    explicit DisplayEditor(int width = 1000, int height = 400)
    {
        manager.setDocument(&hostDoc);
        tab = std::make_unique<QWidget>();
        tab->resize(width, height);
        root = manager.createView(tab.get());
        tab->show();
        QApplication::processEvents();
    }

    NWave::CWaveManager::CImpl* impl() { return manager.impl(); }
    IWaveAccessor* accessor();
    CWaveDoc* doc();
    CWaveGroup* group() { return doc()->group(); }
    CWaveWindow* window();

    // A stimulus signal with events (time, state or text) in the free row.
    CWaveSignal* add(const std::string& name, int flags = CWaveGroup::KindEditable)
    {
        return group()->createSignalInRow(name, -1, flags, "-d");
    }

    // Paints everything pending and answers the waveform pane's pixels.
    QImage waveImage();
    // The whole tab as the user sees it.
    QImage editorImage();
    // Saves under the build tree for a person to look at; returns the path.
    std::string save(const QImage& img, const std::string& name);

    CDocument hostDoc;
    std::unique_ptr<QWidget> tab;
    NWave::CWaveManager manager;
    QWidget* root = nullptr;
};

class ScriptedDisplayUi : public CScriptedUiDriver
{
  public:
    ScriptedDisplayUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

// 0x00RRGGBB of a pixel, or 0xFFFFFFFF outside the image.
unsigned PixelAt(const QImage& img, int x, int y);
bool IsDark(unsigned rgb);
// Counts dark pixels in the rectangle.
int DarkCount(const QImage& img, int x0, int y0, int x1, int y1);
