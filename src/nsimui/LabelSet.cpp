/*
 * Draws a group of text labels, pushes a common look to them and runs the rubber box that places a
 * new one. Starting the box takes ownership of a label that is not yet in the list, dragging moves
 * the free corner, and finishing adds the label while cancelling deletes it. The box and the
 * anchor lines are inverted, so repeating a drawing with unchanged state removes it.
 */
#include "nsimui/LabelSet.h"

#include <algorithm>
#include <utility>

#include "nsimui/DrawUtil.h"
#include "platform/gfx/DC.h"

namespace NSim {

CLabelSet::CLabelSet() : CVisibleObjSet(true) {}

CLabelSet::~CLabelSet()
{
    // A label still being placed is not in m_objects, so the base destructor would not delete it.
    delete m_addingLabel;
}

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
        // The cast is unchecked: Add takes any CVisibleObj, so callers must put only CEditLabel
        // objects in this set.
        auto* l = static_cast<CEditLabel*>(o);
        const std::string& t = l->GetText();
        if (t.find_first_not_of(" \t\r\n") == std::string::npos)
            delete o;
        else
            keep.push_back(o);
    }
    m_objects.swap(keep);
}

// A second call removes the lines only if the boxes, the anchors and, with selectedOnly, the
// selection are the same as in the first.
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

void CLabelSet::InvertAddBox(CDC* dc) const
{
    if (!dc)
        return;
    CRect r(m_boxStart.x, m_boxStart.y, m_boxEnd.x, m_boxEnd.y);
    // The drag may go up and left: start (50, 40) and end (20, 10) give the box 20, 10, 50, 40 and
    // an anchor line from (20, 40).
    r.NormalizeRect();
    if (!r.IsRectEmpty())
        dc->DrawFocusRect(&r);
    if (m_addingAnchor && m_addingLabel) {
        const int oldRop = dc->SetROP2(R2_NOT);
        dc->MoveTo(r.left, r.bottom);
        dc->LineTo(m_addingLabel->GetAnchor().x, m_addingLabel->GetAnchor().y);
        dc->SetROP2(oldRop);
    }
}

void CLabelSet::StartAddLabelBox(CDC* dc, const CPoint& p, CEditLabel* label, bool withAnchor)
{
    if (m_adding)
        CancelAddLabelBox(dc);
    m_adding = true;
    m_addingLabel = label;
    m_addingAnchor = withAnchor && label && label->HasAnchor();
    m_boxStart = m_boxEnd = p;
    InvertAddBox(dc);
}

void CLabelSet::DragAddLabelBox(CDC* dc, const CPoint& p)
{
    if (!m_adding || p == m_boxEnd)
        return;
    InvertAddBox(dc);
    m_boxEnd = p;
    InvertAddBox(dc);
}

CEditLabel* CLabelSet::FinishAddLabelBox(CDC* dc, const CPoint& p)
{
    if (!m_adding)
        return nullptr;
    // Erases with the last dragged corner, not p, and before the label and the anchor flag are
    // cleared, since both decide whether a line is drawn.
    InvertAddBox(dc);
    m_adding = false;
    CEditLabel* label = std::exchange(m_addingLabel, nullptr);
    m_addingAnchor = false;
    if (!label)
        return nullptr;
    label->SetBBox(CRect(m_boxStart.x, m_boxStart.y, p.x, p.y));
    if (m_font)
        label->SetFont(m_font);
    Add(label);
    return label;
}

void CLabelSet::CancelAddLabelBox(CDC* dc)
{
    if (!m_adding)
        return;
    InvertAddBox(dc);
    m_adding = false;
    m_addingAnchor = false;
    delete std::exchange(m_addingLabel, nullptr);
}

} // namespace NSim
