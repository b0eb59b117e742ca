/*
 * Draws text labels and lets one of them at a time be edited in place. Edit opens the shared
 * InPlaceEdit over a label and records the label in g_active. FinishEdit stores the typed text and
 * calls OnEditDone, CancelEdit drops it silently, and AbandonEdit drops it and calls OnEditCancel.
 */
#include "nsimui/EditLabel.h"

#include <algorithm>

#include "nsimui/DrawUtil.h"
#include "nsimui/InPlaceEdit.h"
#include "platform/gfx/DC.h"

namespace NSim {

namespace {
CEditLabel* g_active = nullptr;
// 0xFFFFFFFF means no colour is set; Edit then uses white.
COLORREF g_editBk = 0xFFFFFFFF;
CFont* g_editFont = nullptr;
} // namespace

CEditLabel::CEditLabel() = default;

CEditLabel::CEditLabel(const std::string& text, const CRect& box)
    : CVisibleObj(CPoint(box.left, box.top), box.Width(), box.Height()), m_text(text)
{
}

CEditLabel::~CEditLabel()
{
    // Ends the edit so that g_active does not point to a destroyed label.
    if (g_active == this)
        CancelEdit();
}

void CEditLabel::FitToText(CDC* dc)
{
    if (!dc)
        return;
    CFont* old = m_font ? dc->SelectObject(m_font) : nullptr;
    CRect r(0, 0, 0, 0);
    if (m_multiLine)
        dc->DrawText(m_text.empty() ? std::string(" ") : m_text, &r, DT_CALCRECT | DT_NOPREFIX);
    else {
        // An empty label is measured as one blank, so it keeps a height and can still be seen and
        // hit.
        CSize s = dc->GetTextExtent(m_text.empty() ? std::string(" ") : m_text);
        r = CRect(0, 0, s.cx, s.cy);
    }
    if (old)
        dc->SelectObject(old);
    // Room for the frame: 4 across and 2 down, matching the 2 and 1 per side that Redraw takes
    // off.
    const int pad = m_framed ? 4 : 0;
    m_width = r.Width() + pad;
    m_height = r.Height() + (m_framed ? 2 : 0);
}

void CEditLabel::SetText(const std::string& text, CDC* dc)
{
    m_text = text;
    if (dc)
        FitToText(dc);
}

void CEditLabel::Redraw(CDC* dc)
{
    // The label being edited is not drawn, as the edit box stands in its place.
    if (!dc || g_active == this)
        return;
    CRect box;
    GetBBox(box);
    CFont* old = m_font ? dc->SelectObject(m_font) : nullptr;
    if (m_framed) {
        if (!m_transparent)
            dc->FillSolidRect(&box, m_bkColor);
        CBrush frame(dc->GetTextColor());
        dc->FrameRect(&box, &frame);
    } else if (!m_transparent)
        dc->FillSolidRect(&box, m_bkColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->GetTextColor();
    CRect text = box;
    if (m_framed)
        text.DeflateRect(2, 1);
    dc->DrawText(m_text, &text, DT_LEFT | DT_TOP | DT_NOPREFIX | (m_multiLine ? 0u : DT_SINGLELINE));
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    if (old)
        dc->SelectObject(old);
}

void CEditLabel::DrawSelectMark(CDC* dc)
{
    CVisibleObj::DrawSelectMark(dc);
}

void CEditLabel::OnEditDone(unsigned, unsigned) {}

void CEditLabel::OnChar(unsigned, unsigned, unsigned) {}

void CEditLabel::Edit(CView* view, CDC*, const CPoint&)
{
    if (g_active == this)
        return; // already being typed into
    // Starting on another label commits the open edit, with its OnEditDone, rather than losing it.
    if (g_active)
        FinishEdit(0, 0);
    CRect box;
    GetBBox(box);
    g_active = this;
    InPlaceEdit::Begin(view, box, m_text, m_multiLine, m_font ? m_font : g_editFont,
                       g_editBk == 0xFFFFFFFF ? 0xFFFFFF : g_editBk);
}

bool CEditLabel::IsEditActive()
{
    return g_active != nullptr;
}

CEditLabel* CEditLabel::ActiveLabel()
{
    return g_active;
}

void CEditLabel::FinishEdit(unsigned nChar, unsigned nFlags)
{
    CEditLabel* label = g_active;
    if (!label)
        return;
    std::string text;
    InPlaceEdit::End(&text);
    // Cleared before OnEditDone, so the handler can begin a new edit, even on this label, and sees
    // the new text already stored. The label is not touched after the call.
    g_active = nullptr;
    label->m_text = text;
    label->OnEditDone(nChar, nFlags);
}

void CEditLabel::CancelEdit()
{
    if (!g_active)
        return;
    InPlaceEdit::End(nullptr);
    g_active = nullptr;
}

void CEditLabel::AbandonEdit()
{
    // Kept in a local because CancelEdit clears g_active.
    CEditLabel* label = g_active;
    CancelEdit();
    if (label)
        label->OnEditCancel();
}

COLORREF CEditLabel::GetEditBkColor()
{
    return g_editBk;
}

void CEditLabel::InitDefaults()
{
    g_editBk = 0xFFFFFFFF;
}

void initEditBox(CFont* font)
{
    // The font of labels without their own; just the pointer is kept, so the font must outlive its
    // use here.
    g_editFont = font;
}

void DeleteEditBox()
{
    // An open edit may be using the shared font, so it ends before the pointer is dropped.
    CEditLabel::CancelEdit();
    g_editFont = nullptr;
}

} // namespace NSim
