/*
 * Runs dialogs built from templates on top of Qt windows. createWindow finds the template, makes
 * the window and fills it with controls; DoModal then waits in the UI driver until EndDialog,
 * while Create shows the window and returns. Enter, Escape and the close box become commands that
 * pass through OnCommand, where a registered handler comes before OnOK and OnCancel. The outcome
 * travels in m_result and m_ended, which EndDialog sets and the loop and DoModal read. A null
 * m_window means there is no dialog window, and the teardown clears it first.
 */
#include "platform/ui/Dialog.h"

#include "platform/gfx/Colour.h"
#include "platform/ui/QtUiDriver.h"
#include "platform/ui/UiDriver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPalette>

#include <cstdlib>

// The Qt window of a dialog: Escape and the close box cancel through the
// dialog, Enter outside any control presses the default button.
class PwDialogWindow : public QDialog
{
  public:
    PwDialogWindow(CDialog* dialog, QWidget* owner) : QDialog(owner), m_dialog(dialog) {}

    void reject() override
    {
        if (m_dialog)
            m_dialog->CancelFromWindow();
    }
    void accept() override
    {
        if (m_dialog)
            m_dialog->DialogKey(true, nullptr);
    }
    // Goes straight to QDialog::done, which ends exec; reject and accept are overridden to ask the
    // dialog, so they would not close the window.
    void finish(int r) { QDialog::done(r); }
    bool focusNextPrevChild(bool next) override
    {
        // With no other stop in the dialog, Qt's own focus order decides.
        if (QWidget* to = m_dialog ? m_dialog->TabStopFrom(focusWidget(), next) : nullptr) {
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        return QDialog::focusNextPrevChild(next);
    }
    // After this, late Qt events find no dialog and fall back to plain QDialog behaviour or do
    // nothing.
    void detach() { m_dialog = nullptr; }

  protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Both keys are taken before QDialog sees them, since its own handling would click a
        // default QPushButton without asking DialogKey.
        if (m_dialog && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            m_dialog->DialogKey(true, nullptr);
            return;
        }
        if (m_dialog && e->key() == Qt::Key_Escape) {
            m_dialog->CancelFromWindow();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // A handler or an OnCancel override may decline to end the dialog; the close is then
        // ignored and the window stays open.
        if (m_dialog && !m_dialog->IsModalEnded()) {
            m_dialog->CancelFromWindow();
            if (!m_dialog->IsModalEnded()) {
                e->ignore();
                return;
            }
        }
        QDialog::closeEvent(e);
    }

  private:
    CDialog* m_dialog;
};

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_templateId(nIDTemplate) {}

// Keeps its own copy of the template, which findTemplate prefers to a lookup by id.
CDialog::CDialog(const CDialogTemplate& dialogTemplate, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd), m_templateId(dialogTemplate.id),
      m_ownTemplate(std::make_unique<CDialogTemplate>(dialogTemplate))
{
}

CDialog::~CDialog()
{
    destroyWindowObjects();
}

const CDialogTemplate* CDialog::findTemplate() const
{
    if (m_ownTemplate)
        return m_ownTemplate.get();
    return AfxFindDialogTemplate(m_templateId);
}

bool CDialog::createWindow(bool modal)
{
    const CDialogTemplate* t = findTemplate();
    // A second window is refused too, so DoModal on a dialog that is already open answers -1 and
    // Create answers FALSE.
    if (!t || m_window)
        return false;
    m_caption = t->caption;
    m_window = new PwDialogWindow(this, PwOwnerWidget(m_pParentWnd));
    m_window->setWindowTitle(QString::fromStdString(m_caption));
    m_window->setModal(modal);
    QPalette pal = m_window->palette();
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    pal.setColor(QPalette::Window, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    m_window->setPalette(pal);
    // Template sizes are in dialog units and need converting; the fixed size keeps the user from
    // resizing the window.
    m_window->setFixedSize(PwDialogUnitsToPixelsX(t->cx), PwDialogUnitsToPixelsY(t->cy));
    // On failure the half-made window is removed and m_window is null again, so a later attempt
    // can start afresh.
    if (!CreateInWidget(m_window, WS_CHILD | WS_VISIBLE, 0)) {
        m_window->detach();
        delete m_window;
        m_window = nullptr;
        return false;
    }
    SetBackgroundBrush(face);
    BuildControls(this, *t);
    // Asked only once the controls exist; DialogKey presses this id on Enter.
    m_defId = DefaultButtonId(IDOK);
    return true;
}

// Order matters here. The controls go first, m_window is cleared so that a nested call cannot
// delete the window twice, and detach keeps events raised by hiding away from the dialog. The Qt
// window is deleted last because the CWnd was created inside it.
void CDialog::destroyWindowObjects()
{
    DestroyControls();
    if (m_window) {
        PwDialogWindow* w = m_window;
        m_window = nullptr;
        w->detach();
        w->hide();
        CWnd::DestroyWindow();
        delete w;
    }
}

BOOL CDialog::DestroyWindow()
{
    if (!m_window)
        return CWnd::DestroyWindow();
    destroyWindowObjects();
    return TRUE;
}

QDialog* CDialog::GetDialogWindow() const
{
    return m_window;
}

INT_PTR CDialog::DoModal()
{
    if (!createWindow(true))
        return -1;
    // The dialog takes the mouse: a press that opened it (a double click)
    // leaves no window holding it, so Escape later is no cancelled drag.
    ReleaseCapture();
    // Reset before OnInitDialog, which may itself call EndDialog.
    m_ended = false;
    m_result = IDCANCEL;
    // FALSE from OnInitDialog means it has placed the focus itself, so the search is skipped.
    if (OnInitDialog()) {
        // The first control that takes the focus gets it.
        for (CControlWnd* c : Controls()) {
            if (c->Kind() == CtlKind::LText || c->Kind() == CtlKind::RText || c->Kind() == CtlKind::CText ||
                c->Kind() == CtlKind::GroupBox || c->Kind() == CtlKind::Progress)
                continue;
            // Tests isHidden rather than isVisible: the window is not shown yet, so no child would
            // count as visible.
            if (c->GetWidget() && !c->GetWidget()->isHidden() && c->GetWidget()->isEnabled()) {
                c->GetWidget()->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // A dialog ended during OnInitDialog never enters the loop; its EndDialog value is returned at
    // once.
    INT_PTR r = m_ended ? m_result : AfxGetUiDriver().RunModalDialog(*this);
    // The driver came back without EndDialog, so its own value becomes the result.
    if (!m_ended) {
        m_ended = true;
        m_result = r;
    }
    // Only the window and controls go; the object's members stay, so the caller can still read
    // what UpdateData stored.
    destroyWindowObjects();
    return m_result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_templateId = nIDTemplate;
    // A template copy from the constructor would otherwise win over the id given here.
    m_ownTemplate.reset();
    // A null parent keeps the one given to the constructor.
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    if (!createWindow(false))
        return FALSE;
    m_ended = false;
    OnInitDialog();
    m_window->show();
    return TRUE;
}

INT_PTR CDialog::RunModalLoop()
{
    // An ended dialog must not enter exec, as the EndDialog call that would stop it has already
    // happened.
    if (!m_window || m_ended)
        return m_result;
    // Tells EndDialog that there is an exec to finish.
    m_inLoop = true;
    m_window->exec();
    m_inLoop = false;
    return m_result;
}

void CDialog::ShowForScript(bool show)
{
    if (!m_window)
        return;
    if (show) {
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window);
    } else {
        m_window->hide();
    }
}

// Loads the members into the controls. An override that skips this leaves them unloaded unless it
// calls UpdateData itself.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed check keeps the dialog open, with the focus on the field at fault.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    // Result and flag are set before the window is touched, because closing it can raise events
    // that ask IsModalEnded.
    m_result = nResult;
    m_ended = true;
    if (m_window) {
        // A running exec is finished. Without one, a modeless or unshown window is hidden, while a
        // modal window shown by ShowForScript stays up until the driver hides it or DoModal
        // destroys it. A modeless dialog's window is only hidden, not destroyed.
        if (m_inLoop)
            m_window->finish(nResult);
        else if (!m_window->isModal() || !m_window->isVisible())
            m_window->hide();
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, this, bSaveAndValidate);
    // Fail leaves DoDataExchange by exception, so later fields are not exchanged, but members
    // already stored keep their new values.
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

CWnd* CDialog::GetDlgItem(int id) const
{
    return FindControl(id);
}

int CDialog::GetDlgItemText(int id, CString& text) const
{
    // An unknown id gives an empty text and length 0.
    CControlWnd* c = FindControl(id);
    text = c ? c->GetText() : std::string();
    return static_cast<int>(text.size());
}

std::string CDialog::GetDlgItemText(int id) const
{
    CString t;
    GetDlgItemText(id, t);
    return t;
}

void CDialog::SetDlgItemText(int id, LPCTSTR text)
{
    if (CControlWnd* c = FindControl(id))
        c->SetText(text ? text : "");
}

// Reads a whole decimal number with spaces allowed around it: " 12 " gives 12, while "12a" and an
// empty text give 0. As 0 is also a valid value, only `translated` tells the two apart.
UINT CDialog::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    std::string t = GetDlgItemText(id);
    const char* s = t.c_str();
    while (*s == ' ')
        ++s;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    bool ok = end != s && *s != '\0';
    while (ok && *end == ' ')
        ++end;
    // strtoll clamps on overflow, and the clamped value fails these ranges. "-1" passes only when
    // signed and is returned as 4294967295; "2147483648" passes only when unsigned.
    ok = ok && *end == '\0' && (isSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (v >= 0 && v <= UINT32_MAX));
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

void CDialog::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    // The same bits read either way: 4294967295 shows as "-1" when signed.
    SetDlgItemText(id, isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value));
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    // The cast gives null for an unknown id or a control that is no button, and the call then does
    // nothing.
    if (auto* b = dynamic_cast<CButton*>(FindControl(id)))
        b->SetCheck(static_cast<int>(check));
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    auto* b = dynamic_cast<CButton*>(FindControl(id));
    return b ? static_cast<UINT>(b->GetCheck()) : 0;
}

// Sets or clears each button in the range, so a checkId outside it, such as 0 for 10 to 12, leaves
// the whole range unchecked.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (CControlWnd* c : Controls()) {
        int id = static_cast<int>(c->GetDlgCtrlID());
        if (id >= firstId && id <= lastId)
            if (auto* b = dynamic_cast<CButton*>(c))
                b->SetCheck(id == checkId ? BST_CHECKED : BST_UNCHECKED);
    }
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (CControlWnd* c : Controls()) {
        int id = static_cast<int>(c->GetDlgCtrlID());
        if (id >= firstId && id <= lastId)
            if (auto* b = dynamic_cast<CButton*>(c); b && b->GetCheck() == BST_CHECKED)
                return id;
    }
    // 0 stands for none checked.
    return 0;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control)
        return;
    control->SetFocus();
    // Selects the whole text, so typing replaces it.
    if (auto* e = dynamic_cast<CEdit*>(control))
        e->SetSel(0, -1);
}

bool CDialog::IsFocusMovingTo(int id) const
{
    // The application's focus widget is the new one before the old one hears it has lost it.
    CControlWnd* c = FindControl(id);
    QWidget* to = QApplication::focusWidget();
    // A control may hold inner widgets, and the focus can sit on one of those.
    return c && c->GetWidget() && to && (c->GetWidget() == to || c->GetWidget()->isAncestorOf(to));
}

QWidget* CDialog::TabStopFrom(QWidget* focus, bool next) const
{
    // Each stop: the widget it focuses; -1 where the focus is in none.
    std::vector<QWidget*> stops;
    int at = -1;
    bool inRadioRun = false;
    for (CControlWnd* c : Controls()) {
        const CtlKind k = c->Kind();
        QWidget* w = c->GetWidget();
        if (k == CtlKind::LText || k == CtlKind::RText || k == CtlKind::CText || k == CtlKind::GroupBox ||
            k == CtlKind::Progress || !w) {
            // Leaves inRadioRun alone, so a label between two radio buttons does not split their
            // run.
            continue;
        }
        const bool radio = k == CtlKind::RadioButton;
        // DLG_GROUP starts a new stop even directly after another radio button. The first control
        // that gets here opens a stop too, so stops.back() below has an entry.
        const bool newStop = !radio || !inRadioRun || (c->TemplateFlags() & DLG_GROUP);
        inRadioRun = radio;
        const bool usable = w->isVisibleTo(m_window) && w->isEnabled();
        // The entry stays null if nothing in the stop is usable; it still holds its place, so `at`
        // can mark a focus on a disabled control.
        if (newStop)
            stops.push_back(nullptr);
        if (usable) {
            auto* b = radio ? dynamic_cast<CButton*>(c) : nullptr;
            // The first usable widget fills the stop, and a checked radio button replaces it.
            if (!stops.back() || (b && b->GetCheck() == BST_CHECKED))
                stops.back() = w;
        }
        if (focus && (w == focus || w->isAncestorOf(focus)))
            at = static_cast<int>(stops.size()) - 1;
    }
    const int n = static_cast<int>(stops.size());
    for (int step = 1; step <= n; ++step) {
        // Wraps both ways: with 4 stops, next from 3 gives 4 % 4 = 0, and back from 0 gives (-1 +
        // 4) % 4 = 3. Without a current stop the search starts at 0 or at 3. The last step lands
        // on `at` again, which is refused, so a lone focused stop yields null.
        const int i = at < 0 ? (next ? step - 1 : n - step) : ((at + (next ? step : -step)) % n + n) % n;
        if (stops[static_cast<std::size_t>(i)] && i != at)
            return stops[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void CDialog::NextDlgCtrl()
{
    if (QWidget* w = TabStopFrom(m_window ? m_window->focusWidget() : nullptr, true))
        w->setFocus(Qt::TabFocusReason);
}

void CDialog::PrevDlgCtrl()
{
    if (QWidget* w = TabStopFrom(m_window ? m_window->focusWidget() : nullptr, false))
        w->setFocus(Qt::BacktabFocusReason);
}

// Moves the default mark to the button with this id and clears it on the others. The id is kept
// even if no button has it, and DialogKey then sends it as a plain command.
void CDialog::SetDefID(UINT id)
{
    for (CControlWnd* c : Controls())
        if (auto* b = dynamic_cast<CButton*>(c))
            b->SetDefault(c->GetDlgCtrlID() == id);
    m_defId = id;
}

DWORD CDialog::GetDefID() const
{
    // The id is in the low word, cut to 16 bits.
    return MAKELONG(static_cast<WORD>(m_defId), 0x534B);
}

int CDialog::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    return AfxMessageBoxEx(this, text ? text : "", caption, type);
}

void CDialog::OnNotification(int id, UINT code, Handler handler)
{
    CWnd::OnNotification(id, code, std::move(handler));
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window text of a dialog is its caption.
    switch (message) {
    case WM_SETTEXT:
        // Text set before the window exists does not last: createWindow takes the caption from the
        // template.
        m_caption = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (m_window)
            m_window->setWindowTitle(QString::fromStdString(m_caption));
        return TRUE;
    case WM_GETTEXT:
        return PwCopyWindowText(m_caption, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_caption.size());
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(static_cast<DWORD>(wParam));
    UINT code = HIWORD(static_cast<DWORD>(wParam));
    // A registered handler replaces the default action: one for IDOK must call OnOK or EndDialog
    // itself if the dialog is to close.
    if (RunNotification(id, code))
        return TRUE;
    if (code == BN_CLICKED) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    return FALSE;
}

void CDialog::DialogKey(bool enter, CControlWnd* from)
{
    if (!enter) {
        CancelFromWindow();
        return;
    }
    // A push button that has the focus is pressed in place of the default one; `from` is null when
    // the key reached the window itself.
    if (auto* b = dynamic_cast<CButton*>(from);
        b && (b->Kind() == CtlKind::PushButton || b->Kind() == CtlKind::DefPushButton)) {
        b->Click();
        return;
    }
    if (auto* def = dynamic_cast<CButton*>(FindControl(static_cast<int>(m_defId)))) {
        // A disabled default button only beeps, so Enter cannot get round it.
        if (def->GetWidget() && def->GetWidget()->isEnabled())
            def->Click();
        else
            MessageBeep(0);
        return;
    }
    // No button has the default id, yet the command is still sent, so Enter can reach OnOK in a
    // dialog without an OK button.
    OnCommand(MAKEWPARAM(static_cast<WORD>(m_defId), BN_CLICKED), 0);
}

void CDialog::CancelFromWindow()
{
    // Sends what a click on Cancel would send, so handlers and OnCancel overrides apply even where
    // the template has no such button.
    OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
