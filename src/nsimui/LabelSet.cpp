#include "nsimui/LabelSet.h"

#include <algorithm>

#include "nsimui/DrawUtil.h"
#include "platform/gfx/DC.h"

namespace NSim {

CLabelSet::CLabelSet() : CVisibleObjSet(true) {}

CLabelSet::~CLabelSet() = default;

void CLabelSet::RedrawAll(CDC* dc)
{
    if (!dc)
        return;
    const int oldMode = dc->SetBkMode(m_bkMode);
    for (CVisibleObj* o : m_objects)
        o->Redraw(dc);
    dc->SetBkMode(oldMode);
}

void CLabelSet::DeleteEmptyLabels()
{
    std::vector<CVisibleObj*> keep;
    for (CVisibleObj* o : m_objects) {
        auto* l = static_cast<CEditLabel*>(o);
        const std::string& t = l->GetText();
        if (t.find_first_not_of(" \t\r\n") == std::string::npos)
            delete o;
        else
            keep.push_back(o);
    }
    m_objects.swap(keep);
}

void CLabelSet::InvertAttachmentLines(CDC* dc, bool selectedOnly)
{
    if (!dc)
        return;
    const int oldRop = dc->SetROP2(R2_NOT);
    for (CVisibleObj* o : m_objects) {
        auto* l = static_cast<CEditLabel*>(o);
        if (!l->HasAnchor() || (selectedOnly && !l->IsSelected()))
            continue;
        CRect r;
        l->GetBBox(r);
        dc->MoveTo(r.left, r.bottom);
        dc->LineTo(l->GetAnchor().x, l->GetAnchor().y);
    }
    dc->SetROP2(oldRop);
}

void CLabelSet::SetFont(CFont* f)
{
    m_font = f;
    for (CVisibleObj* o : m_objects)
        static_cast<CEditLabel*>(o)->SetFont(f);
}

void CLabelSet::SetBkColor(COLORREF c)
{
    m_bkColor = c;
    for (CVisibleObj* o : m_objects)
        static_cast<CEditLabel*>(o)->SetBkColor(c);
}

void CLabelSet::SetFramed(bool on)
{
    m_framed = on;
    for (CVisibleObj* o : m_objects)
        static_cast<CEditLabel*>(o)->SetFramed(on);
}

void CLabelSet::SetMultiLine(bool on)
{
    m_multiLine = on;
    for (CVisibleObj* o : m_objects)
        static_cast<CEditLabel*>(o)->SetMultiLine(on);
}

void CLabelSet::StartAddLabelBox(CDC* dc, const CPoint& p)
{
    m_adding = true;
    m_boxStart = m_boxEnd = p;
    (void)dc;
}

void CLabelSet::DragAddLabelBox(CDC* dc, const CPoint& p)
{
    if (!m_adding)
        return;
    if (dc) {
        CRect old(m_boxStart.x, m_boxStart.y, m_boxEnd.x, m_boxEnd.y);
        old.NormalizeRect();
        if (!old.IsRectEmpty())
            dc->DrawFocusRect(&old);
    }
    m_boxEnd = p;
    if (dc) {
        CRect now(m_boxStart.x, m_boxStart.y, m_boxEnd.x, m_boxEnd.y);
        now.NormalizeRect();
        if (!now.IsRectEmpty())
            dc->DrawFocusRect(&now);
    }
}

CRect CLabelSet::FinishAddLabelBox(CDC* dc, const CPoint& p)
{
    CRect r(m_boxStart.x, m_boxStart.y, m_boxEnd.x, m_boxEnd.y);
    r.NormalizeRect();
    if (dc && m_adding && !r.IsRectEmpty())
        dc->DrawFocusRect(&r);
    m_adding = false;
    CRect result(m_boxStart.x, m_boxStart.y, p.x, p.y);
    result.NormalizeRect();
    return result;
}

} // namespace NSim
