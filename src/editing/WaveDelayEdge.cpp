// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"

#include "document/WaveDelayEdge.h"

#include <algorithm>
#include <cstdlib>

#include "base/DialogWrapper.h"
#include "base/TimeText.h"
#include "display/WaveWindow.h"
#include "document/WaveDelaysContainer.h"
#include "document/WaveSignal.h"
#include "editing/WaveDelayPropertiesDlg.h"
#include "platform/gfx/DC.h"
#include "platform/ui/MessageBox.h"
#include "resources/EditStrings.h"

namespace {

// Limits the time to plus or minus 2147483647 before the cast, so 3000000000 becomes 2147483647
// instead of wrapping to some unrelated time.
NSim::SimTime T(long t)
{
    return static_cast<NSim::SimTime>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

} // namespace

// A display mode other than duration or comment gives an empty text.
std::string CWaveDelayEdge::GetText() const
{
    if (m_displayMode == ShowDuration)
        return CWaveDelay::GetText();
    if (m_displayMode == ShowComment)
        return m_comment;
    return {};
}

void CWaveDelayEdge::Draw(CDC* dc, BOOL flag)
{
    if (!dc)
        return;
    DrawArrow(dc, GetText());
    if (flag && IsSelected() && !dc->IsPrinting())
        DrawHighlight(dc);
}

// Nothing of the arrow changes until the dialog is accepted and both times have parsed, so Cancel
// and a bad time leave it as it was. TRUE means the input was taken, even if an edge stopped short
// of its wanted time.
BOOL CWaveDelayEdge::EditProperties(CWaveWindow* window)
{
    // The first end may lie after the second. Ends at 80 and 50 show as Min 50, Max 80 and Delta
    // 30.
    const long t1 = m_start, t2 = End();
    NWave::CDialogWrapper<CWaveDelayPropertiesDlg> dlg(m_accessor, window);
    dlg->minText = NWave::TimeToText(static_cast<double>(std::min(t1, t2)));
    dlg->maxText = NWave::TimeToText(static_cast<double>(std::max(t1, t2)));
    dlg->deltaText = NWave::TimeToText(static_cast<double>(std::labs(t2 - t1)));
    dlg->comment = m_comment;
    dlg->display = m_displayMode == ShowComment ? 1 : 0;
    if (dlg->DoModal() != IDOK)
        return FALSE;
    NWave::WaveTime lo = 0, hi = 0;
    if (!NWave::TextToTime(dlg->minText, lo) || !NWave::TextToTime(dlg->maxText, hi)) {
        AfxMessageBox(NWave::EditStr::kInvalidTime, MB_ICONERROR);
        return FALSE;
    }
    m_comment = dlg->comment;
    if (dlg->display == 0)
        m_displayMode = ShowDuration;
    else if (dlg->display == 1)
        m_displayMode = ShowComment;

    // The ends keep their order: a first end that was the later one gets Max.
    const bool firstLater = t1 > t2;
    // With ends at 80 and 50 and an input of 40 to 90, the first end wants 90 and the second 40.
    const long want1 = firstLater ? hi : lo, want2 = firstLater ? lo : hi;
    CWaveGroup* g = window ? window->GetGroup() : nullptr;
    CWavevDelaysContainer* group = g ? &g->delays() : nullptr;
    // One entry of the history takes back the moved edges and the arrows.
    const int grouping = g ? g->undo().setGrouping(1) : 0;
    // The delays must be recorded before either end moves, and only when this arrow belongs to the
    // group's own container.
    if (g && group == m_container && g->undo().recording())
        g->undo().recordDelayEditBefore();
    auto moveEnd = [&](bool firstEnd) {
        const long old = firstEnd ? m_start : End();
        const long want = firstEnd ? want1 : want2;
        if (old == want)
            return;
        CWaveSignal* painter = firstEnd ? m_first : m_second;
        NSim::CSignal* sig = painter ? painter->GetSignal() : nullptr;
        long reached = want;
        // The edge itself moves, and every delay on it with it; an end on a
        // read-only signal or away from any edge just takes the new time.
        if (sig && !painter->IsReadOnly() && sig->EventCount(T(old), T(old)) > 0) {
            if (g)
                g->undo().recordSignalEditBefore(painter, std::min(old, want), std::max(old, want), false);
            reached = sig->SlideEvent(T(old), T(want));
            if (g)
                g->undo().recordSignalEditAfter(painter);
            // This shifts the matching ends of the group's arrows, which may include this one.
            if (group && reached != old)
                group->MoveEdge(painter, old, reached);
        }
        // If MoveEdge has already moved this arrow, its end no longer equals the old time and is
        // left alone here.
        if (firstEnd && m_start == old) {
            // End() has to be read before the start changes. For an arrow from 10 to 50 whose
            // start reaches 20, the duration becomes 30 and the end stays at 50.
            const long end = End();
            m_start = reached;
            m_duration = end - reached;
        } else if (!firstEnd && End() == old) {
            m_duration = reached - m_start;
        }
    };
    // The end with the later target goes first. When 10 and 50 go to 60 and 100 on one signal, the
    // edge at 50 is away before the other one has to pass it.
    if (want1 < want2) {
        moveEnd(false);
        moveEnd(true);
    } else {
        moveEnd(true);
        moveEnd(false);
    }
    if (g) {
        // Puts back the earlier grouping value rather than zero, so a grouping that was already
        // open carries on.
        g->undo().setGrouping(grouping);
        g->EvaluateExpressions();
    }
    // The label's row depends on the time span, which may have just changed.
    if (m_container)
        m_container->Restack(this);
    return TRUE;
}
