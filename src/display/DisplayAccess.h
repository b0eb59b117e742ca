// Small look-ups of the instance's siblings shared by the display classes;
// each answers something usable when the sibling is not there (tests, early
// start-up).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/UpdateHint.h"

class IWaveAccessor;
class CWaveGroup;
class CWaveWindow;
class CWaveDoc;
class CFont;
class CWaveSignal;

namespace NWave {
struct SWaveOptions;
namespace Display {

// The options store; a default store when the instance has none yet.
SWaveOptions& Options(IWaveAccessor* a);
CWaveGroup* Group(IWaveAccessor* a);
CWaveDoc* Doc(IWaveAccessor* a);
CWaveWindow* Window(IWaveAccessor* a);
// The globals font, or a shared Arial -12 font.
CFont* Font(IWaveAccessor* a);
// The width of "X" in the globals font (8 when not measured yet).
int CharWidth(IWaveAccessor* a);
void SetStatus(IWaveAccessor* a, int pane, const char* text);
inline void SetStatus(IWaveAccessor* a, int pane, const std::string& text)
{
    SetStatus(a, pane, text.c_str());
}
void Broadcast(IWaveAccessor* a, EUpdateHint hint);
// Puts the cursors of the painters' signals back at the time line t after
// drawing moved them. Setting every signal of a big group on each paint costs
// more than the paint, so only the drawn ones are set while the group stands
// at t; when it stands elsewhere the whole group is set.
void SyncCursors(CWaveGroup* g, const std::vector<CWaveSignal*>& painters, std::int32_t t);
// A time as the instance's window shows it (with its unit when it does so).
std::string FormatTime(IWaveAccessor* a, double t);

} // namespace Display
} // namespace NWave
