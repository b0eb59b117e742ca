/*
 * Answers dialogs, message boxes, file choosers and popup menus from a queue of expectations, so
 * code that shows them can run without a user. Constructing the driver installs it; destroying it
 * reports what was never shown and puts the previous driver back. Expectations must be queued in
 * the order in which things will appear, since each request is checked against the front of the
 * queue. A mismatch goes to the failure handler, yet the request still gets an answer and is
 * recorded. CDialogScript gives a dialog's script the means to work its controls.
 */
#include "platform/ui/ScriptedUiDriver.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <sstream>

namespace {
std::string withoutAmpersands(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            // A doubled ampersand stands for a literal one: "&Save && Exit" becomes "Save & Exit".
            if (i + 1 < s.size() && s[i + 1] == '&')
                out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

std::string menuText(const std::string& s)
{
    std::string t = withoutAmpersands(s);
    // The part after a tab is the shortcut and is cut off, so "Cu&t" followed by a tab and
    // "Ctrl+X" compares as "Cut".
    size_t tab = t.find('\t');
    return tab == std::string::npos ? t : t.substr(0, tab);
}

// Copies the values, so the record still holds what was shown after the menu has changed or gone.
void snapshot(const CMenu& menu, std::vector<CScriptedUiDriver::PopupItemRecord>& out)
{
    for (const auto& it : menu.Items()) {
        CScriptedUiDriver::PopupItemRecord r;
        r.id = it.id;
        r.text = it.text;
        r.separator = it.IsSeparator();
        r.enabled = it.IsEnabled();
        r.checked = it.IsChecked();
        if (it.popup)
            snapshot(*it.popup, r.items);
        out.push_back(std::move(r));
    }
}

const CMenu::Item* findByText(const CMenu& menu, const std::string& text)
{
    for (const auto& it : menu.Items()) {
        // A submenu is searched but its own title never matches. Both texts pass through
        // menuText(), so an expectation may be written with or without ampersand and shortcut.
        if (it.popup) {
            if (const CMenu::Item* sub = findByText(*it.popup, text))
                return sub;
        } else if (!it.IsSeparator() && menuText(it.text) == menuText(text)) {
            return &it;
        }
    }
    return nullptr;
}

// The answer a person dismissing a box would most likely give.
int safeAnswer(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    // This type has no Cancel button, so No is the answer that declines.
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}
} // namespace

CScriptedUiDriver::CScriptedUiDriver(FailureHandler onFailure) : m_fail(std::move(onFailure))
{
    // Only a pointer is kept, so the previous driver must outlive this one, and nested drivers
    // must be destroyed in reverse order.
    m_previous = AfxSetUiDriver(this);
}

CScriptedUiDriver::~CScriptedUiDriver()
{
    Verify();
    // If the saved pointer is this very object, null is set instead, so that a destroyed driver
    // does not stay current.
    AfxSetUiDriver(m_previous == this ? nullptr : m_previous);
}

void CScriptedUiDriver::fail(const std::string& what)
{
    if (m_fail)
        m_fail(what);
    else
        std::fprintf(stderr, "CScriptedUiDriver: %s\n", what.c_str());
}

const char* CScriptedUiDriver::kindName(Kind k)
{
    switch (k) {
    case Kind::Dialog:
        return "dialog";
    case Kind::MessageBox:
        return "message box";
    case Kind::FileDialog:
        return "file dialog";
    case Kind::Popup:
        return "popup menu";
    }
    return "?";
}

std::string CScriptedUiDriver::describe(const Expectation& e) const
{
    std::ostringstream s;
    s << kindName(e.kind);
    // The text takes precedence over the id, as it does when requests are checked. A dialog with
    // neither is described by its kind alone.
    if (!e.text.empty())
        s << " \"" << e.text << "\"";
    else if (e.id && e.kind == Kind::Dialog)
        s << " template " << e.id;
    else if (e.kind == Kind::Popup)
        s << " choosing " << e.id;
    return s.str();
}

void CScriptedUiDriver::ExpectDialog(const std::string& caption, DialogScript script)
{
    // The values are kind, text, id, script, answer, paths and filter index, in the same order for
    // the other kinds. An empty caption leaves both text and id unset and so accepts any dialog.
    Expectation e{Kind::Dialog, caption, 0, std::move(script), 0, {}, 0};
    m_expected.push_back(std::move(e));
}

void CScriptedUiDriver::ExpectDialog(UINT templateId, DialogScript script)
{
    Expectation e{Kind::Dialog, "", templateId, std::move(script), 0, {}, 0};
    m_expected.push_back(std::move(e));
}

void CScriptedUiDriver::ExpectMessageBox(const std::string& text, int answer)
{
    m_expected.push_back(Expectation{Kind::MessageBox, text, 0, {}, answer, {}, 0});
}

void CScriptedUiDriver::ExpectFileDialog(std::vector<std::string> paths, DWORD filterIndex)
{
    // An empty path list plays a cancelled dialog: FileDialog() returns false without reporting a
    // failure. Filter index 0 keeps the one requested.
    m_expected.push_back(Expectation{Kind::FileDialog, "", 0, {}, 0, std::move(paths), filterIndex});
}

void CScriptedUiDriver::ExpectPopupMenu(UINT chosenId)
{
    // Id 0 expects a menu to be shown but looks up no item in it.
    m_expected.push_back(Expectation{Kind::Popup, "", chosenId, {}, 0, {}, 0});
}

void CScriptedUiDriver::ExpectPopupMenu(const std::string& itemText)
{
    m_expected.push_back(Expectation{Kind::Popup, itemText, 0, {}, 0, {}, 0});
}

bool CScriptedUiDriver::Verify()
{
    // Noted before the loop empties the queue. As reported entries are removed, the destructor
    // does not report them again after an explicit call.
    bool clean = m_expected.empty();
    while (!m_expected.empty()) {
        fail("expected " + describe(m_expected.front()) + " was never shown");
        m_expected.pop_front();
    }
    return clean;
}

bool CScriptedUiDriver::take(Kind kind, Expectation& out, const std::string& shown)
{
    if (m_expected.empty()) {
        fail(std::string("unexpected ") + kindName(kind) + " " + shown);
        return false;
    }
    Expectation& next = m_expected.front();
    // An entry of another kind stays queued, so a later request of the right kind can still take
    // it. One of the right kind is used up even if its text then differs, because the callers
    // compare the text afterwards.
    if (next.kind != kind) {
        fail(std::string("unexpected ") + kindName(kind) + " " + shown + " while waiting for " +
             describe(next));
        return false;
    }
    out = std::move(next);
    m_expected.pop_front();
    return true;
}

INT_PTR CScriptedUiDriver::RunModalDialog(CDialog& dialog)
{
    DialogRecord rec{dialog.GetCaption(), dialog.GetTemplateId(), IDCANCEL};
    std::string shown = "\"" + rec.caption + "\" (template " + std::to_string(rec.templateId) + ")";
    Expectation e;
    bool ok = take(Kind::Dialog, e, shown);
    if (ok && !e.text.empty() && e.text != rec.caption) {
        fail("dialog " + shown + " shown while waiting for " + describe(e));
        ok = false;
    }
    // The template id counts only when no caption was given, and 0 accepts any template.
    if (ok && e.text.empty() && e.id != 0 && e.id != rec.templateId) {
        fail("dialog " + shown + " shown while waiting for " + describe(e));
        ok = false;
    }
    // Done even after a mismatch, so the dialog goes through showing and ending and its caller
    // gets a regular result.
    dialog.ShowForScript(true);
    if (ok && e.script) {
        CDialogScript s(dialog);
        e.script(s);
    }
    // The dialog must be ended before its result is read. Being left open is reported only when
    // the expectation matched, as otherwise a failure has been reported already. A matching
    // expectation without a script counts as left open too, unless the dialog ended by itself.
    if (!dialog.IsModalEnded()) {
        if (ok)
            fail("dialog " + shown + " was left open by its script");
        dialog.EndDialog(IDCANCEL);
    }
    dialog.ShowForScript(false);
    rec.result = dialog.GetModalResult();
    m_dialogs.push_back(rec);
    return rec.result;
}

int CScriptedUiDriver::MessageBox(const CMessageBoxRequest& request)
{
    // The dismissing answer is the starting value and stays when nothing fitting was expected.
    MessageBoxRecord rec{request.text, request.caption, request.type, safeAnswer(request.type)};
    Expectation e;
    if (take(Kind::MessageBox, e, "\"" + request.text + "\"")) {
        if (!e.text.empty() && e.text != request.text)
            fail("message box \"" + request.text + "\" shown while waiting for " + describe(e));
        else
            rec.answer = e.answer;
        // The answer must belong to a button the box has: IDYES for an MB_OK box is reported and
        // replaced by IDOK.
        std::vector<int> possible = MessageBoxAnswers(request.type);
        bool valid = false;
        for (int a : possible)
            valid = valid || a == rec.answer;
        if (!valid) {
            fail("message box \"" + request.text + "\" cannot answer " + std::to_string(rec.answer));
            rec.answer = safeAnswer(request.type);
        }
    }
    m_boxes.push_back(rec);
    return rec.answer;
}

bool CScriptedUiDriver::FileDialog(CFileDialogRequest& request)
{
    Expectation e;
    bool ok = take(Kind::FileDialog, e, request.open ? "(open)" : "(save)");
    // Cleared before the expectation is applied, so paths from an earlier use of the request
    // cannot pass for an answer.
    request.paths.clear();
    request.chosenFilterIndex = request.filterIndex;
    if (ok) {
        request.paths = e.paths;
        if (e.filterIndex)
            request.chosenFilterIndex = e.filterIndex;
    }
    // Recorded after the answer is filled in, so the record holds the paths and filter that the
    // caller receives.
    m_files.push_back(request);
    return ok && !request.paths.empty();
}

UINT CScriptedUiDriver::TrackPopupMenu(const CPopupMenuRequest& request)
{
    PopupRecord rec;
    rec.flags = request.flags;
    rec.x = request.x;
    rec.y = request.y;
    // Taken before any choice is looked up, so the items are recorded even if the expectation
    // fails.
    if (request.menu)
        snapshot(*request.menu, rec.items);
    Expectation e;
    if (take(Kind::Popup, e, "")) {
        if (!e.text.empty()) {
            const CMenu::Item* it = request.menu ? findByText(*request.menu, e.text) : nullptr;
            if (!it)
                fail("popup menu has no item \"" + e.text + "\"");
            else if (!it->IsEnabled())
                fail("popup menu item \"" + e.text + "\" is disabled");
            else
                rec.chosen = it->id;
        } else if (e.id != 0) {
            // The search includes submenus. A disabled item counts as a failure, since a user
            // could not choose it either.
            const CMenu::Item* it = request.menu ? request.menu->FindItem(e.id) : nullptr;
            if (!it)
                fail("popup menu has no command " + std::to_string(e.id));
            else if (!it->IsEnabled())
                fail("popup menu command " + std::to_string(e.id) + " is disabled");
            else
                rec.chosen = e.id;
        }
    }
    m_popups.push_back(rec);
    return rec.chosen;
}

// --- CDialogScript ---------------------------------------------------------

#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {
CControlWnd* control(CDialog& d, int id)
{
    return d.FindControl(id);
}
} // namespace

bool CDialogScript::IsOpen() const
{
    return !m_dialog.IsModalEnded();
}

void CDialogScript::Focus(int id)
{
    // Missing controls and those without a widget are passed over silently.
    if (CControlWnd* c = control(m_dialog, id); c && c->GetWidget())
        c->GetWidget()->setFocus(Qt::MouseFocusReason);
}

void CDialogScript::SetText(int id, const std::string& text)
{
    CControlWnd* c = control(m_dialog, id);
    if (!c)
        return;
    Focus(id);
    if (auto* e = dynamic_cast<CEdit*>(c)) {
        e->SetText(text);
    } else if (auto* cb = dynamic_cast<CComboBox*>(c); cb && cb->HasEdit()) {
        // Typing in the edit field: the notifications a person's typing gives.
        cb->Combo()->lineEdit()->setText(QString::fromStdString(text));
        // QLineEdit emits textEdited only for the user's own edits, not for setText(), so handlers
        // listening to it need this extra signal.
        emit cb->Combo()->lineEdit()->textEdited(QString::fromStdString(text));
    } else {
        c->SetText(text);
    }
}

std::string CDialogScript::GetText(int id) const
{
    CControlWnd* c = control(m_dialog, id);
    return c ? c->GetText() : std::string();
}

void CDialogScript::Click(int id)
{
    // A wrong id or a control that is not a button does nothing and reports nothing, so a mistyped
    // id shows only through its consequences.
    auto* b = dynamic_cast<CButton*>(control(m_dialog, id));
    if (!b)
        return;
    Focus(id);
    b->Click();
}

void CDialogScript::Select(int id, int index)
{
    CControlWnd* c = control(m_dialog, id);
    Focus(id);
    if (auto* l = dynamic_cast<CListBox*>(c)) {
        // ClearAndSelect drops rows selected earlier, as a plain click does.
        l->List()->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else if (auto* cb = dynamic_cast<CComboBox*>(c)) {
        cb->Combo()->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user.
        // It is sent by hand, even when the index stays the same.
        emit cb->Combo()->activated(index);
    }
}

void CDialogScript::Select(int id, const std::string& text)
{
    CControlWnd* c = control(m_dialog, id);
    int index = -1;
    if (auto* l = dynamic_cast<CListBox*>(c)) {
        // Stops at the first exact match, so of several equal texts the topmost is selected.
        // Without a match the selection stays as it is.
        for (int i = 0; i < l->GetCount() && index < 0; ++i)
            if (l->List()->item(i)->text().toStdString() == text)
                index = i;
    } else if (auto* cb = dynamic_cast<CComboBox*>(c)) {
        index = cb->Combo()->findText(QString::fromStdString(text), Qt::MatchExactly);
    }
    if (index >= 0)
        Select(id, index);
}

void CDialogScript::DropDown(int id)
{
    auto* cb = dynamic_cast<CComboBox*>(control(m_dialog, id));
    if (!cb)
        return;
    Focus(id);
    // Opened and closed at once, so that what is tied to opening the list runs without an item
    // being chosen.
    cb->Combo()->showPopup();
    cb->Combo()->hidePopup();
}

void CDialogScript::DoubleClick(int id, int index)
{
    auto* l = dynamic_cast<CListBox*>(control(m_dialog, id));
    // Checked here because item() gives null for a row out of range, and the signal would pass
    // that on.
    if (!l || index < 0 || index >= l->GetCount())
        return;
    // The row is selected first, as the first click of a real double click would do.
    Select(id, index);
    emit l->List()->itemDoubleClicked(l->List()->item(index));
}

void CDialogScript::PressOK()
{
    // Pressing the button runs its click handling. Only a dialog without an OK button is addressed
    // directly.
    if (auto* b = dynamic_cast<CButton*>(control(m_dialog, IDOK))) {
        Focus(IDOK);
        b->Click();
    } else {
        m_dialog.DialogKey(true, nullptr);
    }
}

void CDialogScript::PressCancel()
{
    if (auto* b = dynamic_cast<CButton*>(control(m_dialog, IDCANCEL))) {
        Focus(IDCANCEL);
        b->Click();
    } else {
        m_dialog.CancelFromWindow();
    }
}

bool CDialogScript::IsEnabled(int id) const
{
    CControlWnd* c = control(m_dialog, id);
    // Also false when the control's parent is disabled, as Qt passes that state down.
    return c && c->GetWidget() && c->GetWidget()->isEnabled();
}

bool CDialogScript::IsVisible(int id) const
{
    CControlWnd* c = control(m_dialog, id);
    // Asks isHidden() because isVisible() would also be false while the surrounding window is not
    // shown. The result is the control's own setting.
    return c && c->GetWidget() && !c->GetWidget()->isHidden();
}

bool CDialogScript::IsChecked(int id) const
{
    auto* b = dynamic_cast<CButton*>(control(m_dialog, id));
    // A state other than BST_CHECKED, such as an indeterminate one, counts as not checked.
    return b && b->GetCheck() == BST_CHECKED;
}

int CDialogScript::ItemCount(int id) const
{
    CControlWnd* c = control(m_dialog, id);
    if (auto* l = dynamic_cast<CListBox*>(c))
        return l->GetCount();
    if (auto* cb = dynamic_cast<CComboBox*>(c))
        return cb->GetCount();
    return 0;
}

std::vector<std::string> CDialogScript::Items(int id) const
{
    // Stays empty for an unknown id or another kind of control, matching the 0 from ItemCount().
    std::vector<std::string> out;
    CControlWnd* c = control(m_dialog, id);
    CString t;
    if (auto* l = dynamic_cast<CListBox*>(c))
        for (int i = 0; i < l->GetCount(); ++i) {
            l->GetText(i, t);
            out.push_back(t);
        }
    if (auto* cb = dynamic_cast<CComboBox*>(c))
        for (int i = 0; i < cb->GetCount(); ++i) {
            cb->GetLBText(i, t);
            out.push_back(t);
        }
    return out;
}
