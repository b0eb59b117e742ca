#include "editing/WaveLabel.h"

#include <cmath>

#include "base/WaveAccessor.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"

CWaveLabel::CWaveLabel(IWaveAccessor* accessor) : m_accessor(accessor) {}

CWaveLabel::CWaveLabel(IWaveAccessor* accessor, const std::string& text, long t, const CRect& rect)
    : NSim::CEditLabel(text, rect), time(t), m_accessor(accessor)
{
}

void CWaveLabel::Replace()
{
    CWaveWindow* w = m_accessor ? m_accessor->getWaveWindow() : nullptr;
    if (!w)
        return;
    CRect box;
    GetBBox(box);
    const int x = w->TimeToX(static_cast<CWaveWindow::Time>(time));
    box.OffsetRect(x - box.left, 0);
    SetBBox(box);
    if (HasAnchor()) {
        CPoint a = GetAnchor();
        a.x = anchorTime ? w->TimeToX(static_cast<CWaveWindow::Time>(anchorTime)) : 0;
        SetAnchor(a);
    }
}

void CWaveLabel::SetPlace(long t, long top, long width, long height)
{
    time = t;
    CWaveWindow* w = m_accessor ? m_accessor->getWaveWindow() : nullptr;
    const int x = w ? w->TimeToX(static_cast<CWaveWindow::Time>(t)) : 0;
    SetBBox(CRect(x, static_cast<int>(top), x + static_cast<int>(width), static_cast<int>(top + height)));
}

void CWaveLabel::Redraw(CDC* dc)
{
    Replace();
    NSim::CEditLabel::Redraw(dc);
}

void CWaveLabel::OnEditDone(unsigned, unsigned)
{
    CWaveWindow* w = m_accessor ? m_accessor->getWaveWindow() : nullptr;
    if (CWaveDoc* d = m_accessor ? m_accessor->getDocument() : nullptr)
        d->setModified(true);
    if (!w)
        return;
    CRect box;
    GetBBox(box);
    if (HasAnchor()) {
        const CPoint a = GetAnchor();
        const CRect at(a.x, a.y, a.x + 1, a.y + 1);
        box.UnionRect(&box, &at);
    }
    box.InflateRect(4, 4);
    CRect dev = box;
    const CPoint sp = w->GetScrollPosition();
    dev.OffsetRect(-sp.x, -sp.y);
    w->InvalidateRect(&dev, TRUE);
    CRect now;
    GetBBox(now);
    time = w->XToTime(now.left);
    Replace();
}
