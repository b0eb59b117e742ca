// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/StateCode.h"
#include "nsim/util/NumberUtil.h"

#include "editing/WaveEventLabel.h"

#include <algorithm>

#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveSignalValue.h"
#include "display/WaveWindow.h"
#include "document/WaveSignal.h"
#include "platform/gfx/DC.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/Misc.h"

namespace {

std::string Trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Unlike a plain cast, this turns negative times into 0 and holds large ones at the 32-bit
// maximum.
CWaveWindow::Time T(long t)
{
    return static_cast<CWaveWindow::Time>(std::clamp<long>(t, 0L, 2147483647L));
}

} // namespace

CWaveEventLabel::CWaveEventLabel(IWaveAccessor* accessor) : CWaveLabel(accessor)
{
    SetMultiLine(false);
    SetFramed(true);
}

void CWaveEventLabel::Attach(CWaveSignal* painter, long at)
{
    signal = painter;
    time = at;
}

// Needs Attach first, since signal and time decide what is edited and where; without a signal it
// does nothing.
void CWaveEventLabel::StartEdit(CWaveWindow* window, const std::string& value)
{
    if (!window || !signal || !signal->GetSignal())
        return;
    std::string text = value;
    NSim::CSignal* sig = signal->GetSignal();
    sig->SetTime(T(time));
    const unsigned state = sig->GetState();
    // For these two states the passed text is dropped and the box opens blank.
    if (state == NSim::State::Valid || state == NSim::State::Invalid)
        text.clear();
    // The blanks stand for an empty value. OnEditDone trims them off, so they do not end up in the
    // signal.
    if (text.empty())
        text = "     ";
    int top, bottom;
    signal->GetWaveExtent(top, bottom);
    CClientDC dc(window);
    window->OnPrepareDC(&dc);
    // The text must be measured in the font it is typed in. The old font goes back in before dc is
    // destroyed.
    CFont* old = dc.SelectObject(NWave::Display::Font(m_accessor));
    const CSize extent = dc.GetTextExtent(text);
    dc.SelectObject(old);
    SetFont(NWave::Display::Font(m_accessor));
    SetText(text);
    // Text 20 wide gets the minimum width of 30, text 50 wide gets 56. A row from 100 to 110 gives
    // a top of 98 and a height of 16, as 14 is below the minimum.
    SetPlace(time, top - 2, std::max<long>(extent.cx + 6, 30), std::max<long>(bottom - top + 4, 16));
    CRect box;
    GetBBox(box);
    Edit(window, &dc, box.TopLeft());
}

void CWaveEventLabel::EndEditing(CWaveWindow* window)
{
    if (window)
        window->SetTool(CWaveWindow::ToolSelect);
}

void CWaveEventLabel::OnEditDone(unsigned nChar, unsigned nFlags)
{
    CWaveWindow* window = m_accessor ? m_accessor->getWaveWindow() : nullptr;
    NSim::CSignal* sig = signal ? signal->GetSignal() : nullptr;
    if (!sig || !window) {
        EndEditing(window);
        return;
    }
    const std::string typed = Trimmed(GetText());
    std::string value = typed;
    // Names of an enumerated signal are stored as typed; other input is converted by the signal's
    // width and radix. If that fails, a beep sounds and no event is added.
    if (!sig->IsEnumerated()) {
        std::string bits;
        if (!NSim::qvNumToBinary(bits, typed, static_cast<int>(sig->GetBitWidth()), sig->GetRadix())) {
            MessageBeep(MB_ICONHAND);
            EndEditing(window);
            return;
        }
        value = bits;
    }
    signal->AddEvent(T(time), value, true);

    bool restarted = false;
    // Tab goes on to the next event, or to the previous one when bit 0 of nFlags is set.
    if (nChar == 9) {
        sig->SetTime(T(time));
        const long at = (nFlags & 1) ? sig->SetPrevEvent(1) : sig->SetNextEvent(1);
        const unsigned state = sig->GetState();
        if (at >= 0 && at < NSim::kEndOfTime) {
            // An empty stretch is filled with the value just typed: from 200 with a length of 100
            // it covers 200 to 300. The length is at least 1.
            if (state == 'N') {
                long length = 100;
                NSim::g_simVars.Get(NSim::kSimCycleTime, length);
                signal->AddEventRange(T(at), T(at + std::max(1L, length)), value, true);
            }
            // state was read before the fill, so 'N' still has to be accepted here.
            if (state == 'N' || NSim::isValueCode(state) || state == NSim::State::Valid) {
                time = at;
                window->MoveTimeLine(T(at));
                sig->SetTime(T(at));
                StartEdit(window, sig->GetStateString(1));
                restarted = true;
            }
        }
    }
    window->InvalidateRow(signal->GetRow(), window->GetVisibleStart(), window->GetVisibleStart());
    if (CWaveSignalValue* values = m_accessor ? m_accessor->getValueView() : nullptr)
        values->Invalidate(FALSE);
    // Ending now would switch tools under the box that was just reopened.
    if (!restarted)
        EndEditing(window);
}
