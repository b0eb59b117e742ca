/*
 * Puts a template's controls in a child window of another window, with no loop and no result of
 * its own. Create sizes the bar from the template before building the controls in it. A command
 * tries the bar's registered handlers, then for clicks its command routing, and at last goes to
 * the parent.
 */
#include "platform/ui/DialogBar.h"

#include "platform/gfx/Colour.h"

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar()
{
    DestroyControls();
}

BOOL CDialogBar::Create(CWnd* parent, UINT nIDTemplate, UINT style, UINT id)
{
    const CDialogTemplate* t = AfxFindDialogTemplate(nIDTemplate);
    if (!t)
        return FALSE;
    return Create(parent, *t, style, id);
}

BOOL CDialogBar::Create(CWnd* parent, const CDialogTemplate& t, UINT style, UINT id)
{
    m_size = CSize(PwDialogUnitsToPixelsX(t.cx), PwDialogUnitsToPixelsY(t.cy));
    RECT r{0, 0, m_size.cx, m_size.cy};
    // Only these four style bits are taken from the caller; others are dropped.
    DWORD ws =
        WS_CHILD | WS_VISIBLE | (style & (WS_VISIBLE | WS_DISABLED | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    if (!CWnd::Create(nullptr, t.caption.c_str(), ws, r, parent, id))
        return FALSE;
    SetBackgroundBrush(GetSysColor(COLOR_BTNFACE));
    BuildControls(this, t);
    m_defId = DefaultButtonId(m_defId);
    return TRUE;
}

BOOL CDialogBar::DestroyWindow()
{
    DestroyControls();
    return CWnd::DestroyWindow();
}

CWnd* CDialogBar::GetDlgItem(int id) const
{
    return FindControl(id);
}

void CDialogBar::SetDlgItemText(int id, LPCTSTR text)
{
    if (CControlWnd* c = FindControl(id))
        c->SetText(text ? text : "");
}

std::string CDialogBar::GetDlgItemText(int id) const
{
    CControlWnd* c = FindControl(id);
    return c ? c->GetText() : std::string();
}

void CDialogBar::OnNotification(int id, UINT code, Handler handler)
{
    CWnd::OnNotification(id, code, std::move(handler));
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(static_cast<DWORD>(wParam));
    UINT code = HIWORD(static_cast<DWORD>(wParam));
    if (RunNotification(id, code))
        return TRUE;
    // Only clicks are routed by id; other notifications without a handler go directly to the
    // parent.
    if (code == BN_CLICKED && OnCommand(static_cast<UINT>(id)))
        return TRUE;
    // Everything else is the owner's, as a bar's commands always were.
    if (CWnd* parent = GetParent())
        return parent->OnCommand(wParam, lParam);
    return FALSE;
}

BOOL CDialogBar::OnCommand(UINT id)
{
    return CWnd::OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

void CDialogBar::DialogKey(bool enter, CControlWnd* from)
{
    // Escape does nothing here, as a bar has nothing to cancel.
    if (!enter)
        return;
    if (auto* b = dynamic_cast<CButton*>(from);
        b && (b->Kind() == CtlKind::PushButton || b->Kind() == CtlKind::DefPushButton)) {
        b->Click();
        return;
    }
    // An id of 0 means Enter sends nothing.
    if (m_defId) {
        // The default button may be hidden: Enter still means it.
        OnCommand(MAKEWPARAM(static_cast<WORD>(m_defId), BN_CLICKED), 0);
    }
}
