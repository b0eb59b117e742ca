// Data library headers first: they use names that Qt defines as macros.
#include "document/WaveGroup.h"

#include "document/WaveLabels.h"

#include <algorithm>
#include <utility>

#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsimui/DrawUtil.h"
#include "platform/gfx/DC.h"

namespace {

CWaveWindow* WindowOf(IWaveAccessor* a)
{
    return a ? a->getWaveWindow() : nullptr;
}

CWaveWindow::Time T(long t)
{
    return static_cast<CWaveWindow::Time>(std::clamp<long>(t, -2147483647L, 2147483647L));
}

bool Blank(const std::string& s)
{
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

CWaveLabel::CWaveLabel(IWaveAccessor* accessor) : m_accessor(accessor) {}

CWaveLabel::CWaveLabel(IWaveAccessor* accessor, const std::string& text, long t, const CRect& rect)
    : NSim::CEditLabel(text, rect), time(t), m_accessor(accessor)
{
}

void CWaveLabel::Replace()
{
    CWaveWindow* w = WindowOf(m_accessor);
    if (!w)
        return;
    CRect box;
    GetBBox(box);
    const int x = w->TimeToX(T(time));
    box.OffsetRect(x - box.left, 0);
    SetBBox(box);
    if (HasAnchor()) {
        CPoint a = GetAnchor();
        a.x = anchorTime ? w->TimeToX(T(anchorTime)) : 0;
        SetAnchor(a);
    }
}

void CWaveLabel::SetPlace(long t, long top, long width, long height)
{
    time = t;
    CWaveWindow* w = WindowOf(m_accessor);
    const int x = w ? w->TimeToX(T(t)) : 0;
    // Places and sizes from a file may be anything: kept up to a billion
    // pixels, so that box arithmetic cannot overflow.
    const auto fit = [](long v) { return static_cast<int>(std::clamp<long>(v, -1000000000L, 1000000000L)); };
    const int y = fit(top);
    SetBBox(CRect(x, y, x + fit(width), y + fit(height)));
}

void CWaveLabel::Redraw(CDC* dc)
{
    Replace();
    if (!dc)
        return;
    if (HasAnchor() && anchorTime != 0) {
        CRect box;
        GetBBox(box);
        CPen pen(PS_SOLID, 1, dc->GetTextColor());
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(box.left, box.bottom);
        dc->LineTo(GetAnchor().x, GetAnchor().y);
        dc->SelectObject(old);
    }
    NSim::CEditLabel::Redraw(dc);
}

void CWaveLabel::DrawSelectMark(CDC* dc)
{
    // Two pixels wide just outside the frame, so it reads beside the box.
    CRect r;
    GetBBox(r);
    r.InflateRect(3, 3);
    NSim::drawDragRect(dc, r, 2);
}

void CWaveLabel::StartEdit(CView* window, CDC* dc, bool fresh, bool fit)
{
    if (ActiveLabel() == this)
        return;
    m_textBefore = m_text;
    m_fresh = fresh;
    m_fitOnEdit = fit;
    CRect box;
    GetBBox(box);
    Edit(window, dc, box.TopLeft());
}

void CWaveLabel::OnEditDone(unsigned, unsigned)
{
    const std::string before = std::exchange(m_textBefore, std::string());
    const bool fresh = std::exchange(m_fresh, false);
    const bool fit = std::exchange(m_fitOnEdit, false);
    CWaveWindow* w = WindowOf(m_accessor);
    CWaveDoc* d = m_accessor ? m_accessor->getDocument() : nullptr;
    CWaveGroup* g = d ? d->group() : nullptr;
    CWaveLabelsContainer* set = g && g->annotations().Contains(this) ? &g->annotations() : nullptr;
    if (d)
        d->setModified(true);
    const CRect oldArea = CWaveLabelsContainer::AreaOf(this);

    // A label just placed and left without words is not kept.
    if (set && fresh && Blank(m_text)) {
        set->InvalidateArea(oldArea);
        set->Remove(this);
        delete this;
        return;
    }
    // One entry per change: a placed label is recorded as added with its text.
    if (set && (fresh || m_text != before) && g->undo().recording()) {
        auto& objects = set->m_objects;
        if (fresh) {
            const auto at = std::find(objects.begin(), objects.end(), this) - objects.begin();
            set->Remove(this);
            g->undo().recordLabelEditBefore();
            objects.insert(objects.begin() + at, this);
        } else {
            std::string typed = std::move(m_text);
            m_text = before;
            g->undo().recordLabelEditBefore();
            m_text = std::move(typed);
        }
    }
    if (!w || !w->GetSafeHwnd())
        return;
    // The box holds its words: a click-placed label takes their size, a drawn
    // box grows to them when they do not fit.
    {
        CClientDC dc(w);
        CRect box;
        GetBBox(box);
        const int width = box.Width(), height = box.Height();
        FitToText(&dc);
        if (!fit) {
            m_width = std::max(m_width, width);
            m_height = std::max(m_height, height);
        }
    }
    CRect now;
    GetBBox(now);
    // The box only moves in pixels while it is dragged: its time stays
    // unless the box is no longer where the time puts it.
    if (now.left != w->TimeToX(T(time)))
        time = std::max<long>(0, w->XToTime(now.left));
    Replace();
    if (set) {
        set->InvalidateArea(oldArea);
        set->InvalidateArea(CWaveLabelsContainer::AreaOf(this));
    }
}

void CWaveLabel::OnEditCancel()
{
    m_textBefore.clear();
    m_fitOnEdit = false;
    if (!std::exchange(m_fresh, false))
        return;
    CWaveDoc* d = m_accessor ? m_accessor->getDocument() : nullptr;
    CWaveGroup* g = d ? d->group() : nullptr;
    if (!g || !g->annotations().Contains(this))
        return;
    g->annotations().InvalidateArea(CWaveLabelsContainer::AreaOf(this));
    g->annotations().Remove(this);
    delete this;
}
