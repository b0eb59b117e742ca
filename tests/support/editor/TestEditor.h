// One editor instance driven as a host drives it, for the editor tests: the
// facade with a host document, and on request its panes in an offscreen tab.
#pragma once

#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"
#include "nsim/core/Signal.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/wnd/Document.h"

class CWaveWindow;

class TestEditor
{
  public:
    // width 0: no panes. Otherwise the panes fill a tab of width x height,
    // shown (and its events handled) when show is set.
    TestEditor(int width, int height, bool show);
    virtual ~TestEditor();
    TestEditor(const TestEditor&) = delete;
    TestEditor& operator=(const TestEditor&) = delete;

    NWave::CWaveManager::CImpl* impl() { return manager.impl(); }
    IWaveAccessor* accessor() { return impl(); }
    CWaveDoc* doc() { return impl()->getDocument(); }
    CWaveGroup* group() { return doc()->group(); }
    CWaveWindow* window() { return impl()->getWaveWindow(); }

    // A stimulus signal in row (row -1: the free row).
    CWaveSignal* add(const std::string& name, int row = -1, int flags = CWaveGroup::KindEditable)
    {
        return group()->createSignalInRow(name, row, flags, "-d");
    }
    std::string nameAt(int row) { return group()->rowHead(row) ? group()->rowHead(row)->GetName() : ""; }

    // Paints everything pending and answers the waveform pane's pixels.
    QImage waveImage();
    // The whole tab as the user sees it.
    QImage editorImage();
    // Where editorImage() shows text drawn by the font engine rather than by
    // our rasteriser: the names and values columns and the ruler bar.
    std::vector<QRect> textAreas();
    // Saves under the build tree for a person to look at; returns the path.
    std::string save(const QImage& img, const std::string& name);

    // Destroyed in reverse: the instance (whose windows live in the tab)
    // goes first, the host document last.
    CDocument hostDoc;
    std::unique_ptr<QWidget> tab;
    NWave::CWaveManager manager;
    QWidget* root = nullptr;
};

// A scripted UI driver that fails the test on anything it was not told to expect.
class ScriptedTestUi : public CScriptedUiDriver
{
  public:
    ScriptedTestUi();
};
