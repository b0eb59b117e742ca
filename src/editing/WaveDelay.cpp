// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"

#include "document/WaveDelay.h"

#include <algorithm>
#include <cstdlib>

#include "base/SharedColours.h"
#include "base/TimeText.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveSignal.h"
#include "nsimui/QvLineBuffer.h"
#include "platform/gfx/DC.h"

namespace {

// Limits the time before narrowing, so that where long is wider than 32 bits a large value cannot
// wrap to the opposite sign.
CWaveWindow::Time T(long t)
{
    return static_cast<CWaveWindow::Time>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

} // namespace

// Finds how far a label must move down from top to clear the others, in whole bands. The others
// must be sorted by top plus offset, and inserting at insertAt keeps that order. If the band were
// 10, a label at 100 meeting overlapping ones at 100 and 110 would get offset 20 and index 2.
long NWave::StackDelayLabel(long top, long left, long right, const std::vector<SDelayLabel>& others,
                            std::size_t& insertAt)
{
    long offset = 0;
    long bandTop = top;
    insertAt = others.size();
    for (std::size_t i = 0; i < others.size(); ++i) {
        const SDelayLabel& o = others[i];
        const long oTop = o.top + o.offset;
        if (oTop + kDelayBand <= bandTop)
            continue;
        // By the sort order this label and those after it lie below the band, so the search can
        // stop.
        if (oTop >= bandTop + kDelayBand) {
            insertAt = i;
            break;
        }
        // Any horizontal overlap pushes, also a wider arrow around this one:
        // both labels are centred and would be drawn over each other.
        if (o.left <= right && o.right >= left) {
            bandTop += kDelayBand;
            offset += kDelayBand;
        }
    }
    return offset;
}

CWaveDelay::CWaveDelay(IWaveAccessor* accessor, long t1, CWaveSignal* first, long t2, CWaveSignal* second)
    : CWaveVisibleObj(accessor, t1, t2, 0, 0), m_first(first), m_second(second)
{
}

// Deselecting also drops the marks on both ends; selecting leaves them as they are.
void CWaveDelay::Select(BOOL on)
{
    CWaveVisibleObj::Select(on);
    if (!on)
        m_firstMarked = m_secondMarked = false;
}

// The duration is negative when the second time is the earlier one, but the label shows the plain
// distance.
std::string CWaveDelay::GetText() const
{
    return NWave::TimeToText(static_cast<double>(std::labs(m_duration)));
}

// Places the arrow between the facing edges of the two waves, 3 units clear of each. Extents
// 10..30 and, in a later row, 50..70 give m_top 33 and m_height 14. With a second signal higher up
// m_height turns negative, so users of it must not assume an order. Without resetOffset the label
// keeps its earlier offset.
void CWaveDelay::ComputePlacement(bool resetOffset)
{
    if (!m_first)
        return;
    int top1 = 0, bottom1 = 0;
    m_first->GetWaveExtent(top1, bottom1);
    m_top = bottom1 + 3;
    if (!m_second) {
        if (resetOffset)
            m_labelOffset = 0;
        return;
    }
    int top2 = 0, bottom2 = 0;
    m_second->GetWaveExtent(top2, bottom2);
    const bool below = m_second->GetRow() > m_first->GetRow();
    const long far = below ? top2 - 3 : bottom2 + 3;
    m_height = far - m_top;
    if (resetOffset)
        m_labelOffset = below ? 0 : m_height - NWave::kDelayBand;
}

void CWaveDelay::GetBBox(CRect& r) const
{
    // The label band and both connectors, wherever the second row lies.
    const long far = m_top + m_height;
    r.top = static_cast<int>(std::min({m_top, far, LabelTop()}));
    r.bottom = static_cast<int>(std::max(far, LabelTop() + NWave::kDelayBand) + 1);
    CWaveWindow* w = Window();
    if (!w) {
        r.left = r.right = 0;
        return;
    }
    const int x1 = w->TimeToX(T(m_start)), x2 = w->TimeToX(T(End()));
    r.left = std::min(x1, x2);
    // A rectangle's right edge lies outside it, so the added 1 takes in the last pixel column.
    r.right = std::max(x1, x2) + 1;
}

void CWaveDelay::GetInvalidRect(CRect& r) const
{
    GetBBox(r);
    CWaveWindow* w = Window();
    const std::string text = GetText();
    if (!w || text.empty() || !w->GetSafeHwnd())
        return;
    CRect t;
    w->MeasureText(text, t);
    // The centred text can stick out on both sides of a short arrow and would be cut off when
    // repainted. For a box 100..121 and a text 40 wide, the middle 110 gives 88..132.
    if (t.Width() + 2 > r.Width()) {
        const int mid = (r.left + r.right) / 2;
        r.left = mid - t.Width() / 2 - 2;
        r.right = mid + t.Width() / 2 + 2;
    }
}

CRect CWaveDelay::TextRect() const
{
    CWaveWindow* w = Window();
    const std::string text = GetText();
    if (!w || text.empty() || !w->GetSafeHwnd())
        return CRect(0, 0, 0, 0);
    CRect t;
    w->MeasureText(text, t);
    const int mid = (w->TimeToX(T(m_start)) + w->TimeToX(T(End()))) / 2;
    const int y = static_cast<int>(ArrowY());
    // The rectangle stands on the arrow line, matching the centred, bottom-aligned text in
    // DrawArrow.
    return CRect(mid - t.Width() / 2 - 1, y - t.Height(), mid + t.Width() / 2 + 2, y);
}

void CWaveDelay::Draw(CDC* dc, BOOL)
{
    DrawArrow(dc, GetText());
}

void CWaveDelay::DrawArrow(CDC* dc, const std::string& text)
{
    CWaveWindow* w = Window();
    if (!dc || !w)
        return;
    // x1 and x2 stay with their own signals for the connectors, while lo and hi order them for the
    // arrow line.
    const int x1 = w->TimeToX(T(m_start)), x2 = w->TimeToX(T(End()));
    const int lo = std::min(x1, x2), hi = std::max(x1, x2);
    const int y = static_cast<int>(ArrowY());
    const int top = static_cast<int>(m_top), far = static_cast<int>(m_top + m_height);
    // Every pixel once, so that inverting drawings take themselves back.
    NSim::CQvLineBuffer& buf = *NSim::g_pQvLineBuf;
    // The line buffer is shared through a global pointer, so it is emptied before and after use.
    buf.Clear();
    if (top != y)
        buf.AddLine(x1, top, x1, y);
    if (far != y)
        buf.AddLine(x2, far, x2, y);
    buf.AddLine(lo, y, hi + 1, y);
    buf.Draw(dc);
    buf.Clear();
    // Arrows under 12 pixels wide are drawn without heads.
    if (hi - lo >= 12) {
        NWave::leftArrowShape().Draw(dc, CPoint(hi + 2, y));
        NWave::rightArrowShape().Draw(dc, CPoint(lo - 2, y));
    }
    // Text cannot be inverted: rubber arrows and drag outlines go without.
    if (text.empty() || dc->GetROP2() != R2_COPYPEN)
        return;
    // The font, alignment and background mode are put back afterwards, because the context belongs
    // to the caller.
    CFont* oldFont = dc->SelectObject(NWave::Display::Font(m_accessor));
    const UINT oldAlign = dc->SetTextAlign(TA_CENTER | TA_BOTTOM);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut((lo + hi) / 2, y, text);
    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
    dc->SelectObject(oldFont);
}
