// One editor instance with its panes offscreen and a scripted UI driver,
// for the generator dialogs and their placement.
#pragma once

#include "document/WaveGroup.h" // before Qt headers

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>

#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SimVars.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/wnd/Document.h"

class GenEditor
{
  public:
    GenEditor()
    {
        NSim::g_simVars.Set(0, 100L);
        manager.setDocument(&hostDoc);
        tab = std::make_unique<QWidget>();
        tab->resize(1000, 400);
        root = manager.createView(tab.get());
        tab->show();
        QApplication::processEvents();
    }

    CWaveDoc* doc() { return manager.impl()->getDocument(); }
    CWaveGroup* group() { return doc()->group(); }
    CWaveWindow* window() { return manager.impl()->getWaveWindow(); }
    NSim::CStimGenSet* set() { return group()->GetGeneratorSet(); }

    // A stimulus signal in the next free row, selected alone when asked.
    CWaveSignal* add(const std::string& name, bool select = false)
    {
        CWaveSignal* p = group()->createSignalInRow(name, -1, CWaveGroup::KindEditable, "-d");
        if (select)
            selectOnly(p);
        return p;
    }
    void selectOnly(CWaveSignal* p)
    {
        group()->deselectAll();
        p->Select(true);
    }
    // The state of p's signal at t, regions as one event.
    int stateAt(CWaveSignal* p, long t)
    {
        NSim::CSignal* s = p->GetSignal();
        s->SetGenEventMode(NSim::eGenEventPick);
        s->SetTime(static_cast<NSim::SimTime>(t));
        const int st = s->GetState();
        s->SetGenEventMode(NSim::eGenEventRegion);
        return st;
    }

    CDocument hostDoc;
    std::unique_ptr<QWidget> tab;
    NWave::CWaveManager manager;
    QWidget* root = nullptr;
};

class ScriptedGenUi : public CScriptedUiDriver
{
  public:
    ScriptedGenUi() : CScriptedUiDriver([](const std::string& m) { ADD_FAILURE() << m; }) {}
};

// The last message box's text, or "" when none was shown.
inline std::string LastBox(const CScriptedUiDriver& ui)
{
    return ui.MessageBoxes().empty() ? std::string() : ui.MessageBoxes().back().text;
}
