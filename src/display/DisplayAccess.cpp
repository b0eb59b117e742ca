/*
 * Finds an instance's options, document, group, window, font and status line through its accessor,
 * testing each step for null before following it. Options, Font, CharWidth and FormatTime fall
 * back to a usable default; Doc, Group and Window return null, which callers have to check;
 * SetStatus and Broadcast then do nothing. No sibling is remembered between calls, so one that
 * appears later is found by the next call.
 */
#include "document/WaveDoc.h"
#include "document/WaveGroup.h"

#include "display/DisplayAccess.h"

#include <memory>

#include "base/Globals.h"
#include "base/WaveAccessor.h"
#include "base/WaveController.h"
#include "base/WaveOptions.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsim/core/Signal.h"
#include "platform/gfx/GdiObjects.h"

namespace NWave {
namespace Display {

SWaveOptions& Options(IWaveAccessor* a)
{
    if (a)
        if (CGlobals* g = a->getGlobals())
            if (SWaveOptions* o = g->getOptions())
                return *o;
    // One store shared by all callers without options: a change made through the returned
    // reference stays and is seen by the others.
    static SWaveOptions fallback;
    return fallback;
}

CWaveDoc* Doc(IWaveAccessor* a)
{
    return a ? a->getDocument() : nullptr;
}

CWaveGroup* Group(IWaveAccessor* a)
{
    CWaveDoc* d = Doc(a);
    return d ? d->group() : nullptr;
}

CWaveWindow* Window(IWaveAccessor* a)
{
    return a ? a->getWaveWindow() : nullptr;
}

CFont* Font(IWaveAccessor* a)
{
    if (a)
        if (CGlobals* g = a->getGlobals())
            if (CFont* f = g->getFont())
                return f;
    // Made on first use and never deleted here, so the pointer stays good for later callers.
    static CFont* fallback = [] {
        auto* f = new CFont;
        f->CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 32, "Arial");
        return f;
    }();
    return fallback;
}

int CharWidth(IWaveAccessor* a)
{
    if (a)
        if (CGlobals* g = a->getGlobals())
            if (g->getCharacterWidth() > 0)
                return g->getCharacterWidth();
    return 8;
}

void SetStatus(IWaveAccessor* a, int pane, const char* text)
{
    if (a)
        if (CWaveController* c = a->getController())
            c->SetStatusText(pane, text);
}

std::string FormatTime(IWaveAccessor* a, double t)
{
    if (CWaveWindow* w = Window(a))
        return w->FormatTime(t);
    return NWave::TimeToText(t);
}

void Broadcast(IWaveAccessor* a, EUpdateHint hint)
{
    if (CWaveDoc* d = Doc(a))
        d->updateAllViews(nullptr, hint, nullptr);
}

void SyncCursors(CWaveGroup* g, const std::vector<CWaveSignal*>& painters, std::int32_t t)
{
    if (!g)
        return;
    if (g->GetTime() != t) {
        g->SetTime(t);
        return;
    }
    // A painter may be null or have no signal; both are passed over.
    for (CWaveSignal* p : painters)
        if (NSim::CSignal* s = p ? p->GetSignal() : nullptr)
            s->SetTime(t);
}

} // namespace Display
} // namespace NWave
