/*
 * Builds an expression signal's text from typing, keypad buttons and a signal list, and settles
 * the name it will have. The constructor wires the keypad, list and delta fields to handlers; the
 * ones that insert end in InsertText, which writes at the expression's caret. DoDataExchange ties
 * the four text fields to the controls. OnOK then checks the name and, when the group has a signal
 * of that name, takes it out and leaves its row number in row.
 */
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include "document/WaveAddExpressionDlg.h"

#include <algorithm>

#include "base/Globals.h"
#include "base/TimeText.h"
#include "base/WaveAccessor.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsim/util/StringUtil.h"
#include "platform/gfx/DC.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "resources/SigOpsResources.h"
#include "resources/SigOpsStrings.h"
#include "resources/Strings.h"

namespace {

struct SKeyText
{
    int id;
    const char* text;
};

// Keys that insert fixed text. The wrap and backspace keys rewrite the whole expression instead
// and have their own handlers.
const SKeyText kKeys[] = {
    {CWaveAddExpressionDlg::IDC_KEY_AND, "*"},    {CWaveAddExpressionDlg::IDC_KEY_OR, "+"},
    {CWaveAddExpressionDlg::IDC_KEY_NOT, "!"},    {CWaveAddExpressionDlg::IDC_KEY_XOR, "^"},
    {CWaveAddExpressionDlg::IDC_KEY_OPEN, "("},   {CWaveAddExpressionDlg::IDC_KEY_CLOSE, ")"},
    {CWaveAddExpressionDlg::IDC_KEY_EQUALS, "="}, {CWaveAddExpressionDlg::IDC_KEY_0, "0"},
    {CWaveAddExpressionDlg::IDC_KEY_1, "1"},      {CWaveAddExpressionDlg::IDC_KEY_X, "X"},
    {CWaveAddExpressionDlg::IDC_KEY_Z, "Z"},      {CWaveAddExpressionDlg::IDC_KEY_U, "U"},
    {CWaveAddExpressionDlg::IDC_KEY_DASH, "-"},   {CWaveAddExpressionDlg::IDC_KEY_TO, ","},
    {CWaveAddExpressionDlg::IDC_KEY_HEX, "h'"},
};

} // namespace

CWaveAddExpressionDlg::CWaveAddExpressionDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterSigOpsResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
    for (const SKeyText& k : kKeys) {
        const char* text = k.text;
        // The lambda keeps a copy of the pointer, which refers to a string literal and so stays
        // valid after this loop.
        OnNotification(k.id, BN_CLICKED, [this, text] { InsertText(text); });
    }
    OnNotification(IDC_KEY_WRAP, BN_CLICKED, &CWaveAddExpressionDlg::OnWrap);
    OnNotification(IDC_KEY_BACK, BN_CLICKED, &CWaveAddExpressionDlg::OnBackspace);
    OnNotification(IDC_SIGNALS, LBN_SELCHANGE, &CWaveAddExpressionDlg::OnSignalChosen);
    OnNotification(IDC_RISING, EN_KILLFOCUS, [this] { OnDeltaKillFocus(IDC_RISING); });
    OnNotification(IDC_FALLING, EN_KILLFOCUS, [this] { OnDeltaKillFocus(IDC_FALLING); });
}

BOOL CWaveAddExpressionDlg::OnInitDialog()
{
    int widest = 0;
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_SIGNALS))) {
        if (group) {
            CClientDC dc(list);
            NWave::CGlobals* globals = m_accessor ? m_accessor->getGlobals() : nullptr;
            CFont* old = globals && globals->getFont() ? dc.SelectObject(globals->getFont()) : nullptr;
            // The walk's position is kept in the group, not here, so nothing in the loop may start
            // another walk.
            group->beginRows(-1, -1);
            while (CWaveSignal* p = group->nextPainter()) {
                const std::string n = p->GetName();
                list->AddString(n.c_str());
                widest = std::max(widest, static_cast<int>(dc.GetTextExtent(n).cx));
            }
            if (old)
                dc.SelectObject(old);
        }
        NWave::CGlobals* globals = m_accessor ? m_accessor->getGlobals() : nullptr;
        // Two character widths are taken off the widest name: 200 pixels with a character width of
        // 8 gives 184. Results below 1, as for an empty list, become 0.
        const int extent = widest - 2 * (globals ? globals->getCharacterWidth() : 8);
        list->SetHorizontalExtent(extent < 1 ? 0 : extent);
    }
    // Set before the base class copies the members into the controls. Deltas and row start afresh
    // here, while expression and name keep what the caller put there.
    risingDelta = "0";
    fallingDelta = "0";
    row = -1;
    CDialog::OnInitDialog();
    // The keypad's last key has no text and does nothing: not offered.
    if (CWnd* spare = GetDlgItem(IDC_KEY_SPARE))
        spare->ShowWindow(SW_HIDE);
    if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(IDC_EXPRESSION))) {
        GotoDlgCtrl(e);
        // The whole expression is selected, so text typed or inserted next replaces it unless the
        // caret is moved first.
        e->SetSel(0, -1);
    }
    return FALSE;
}

void CWaveAddExpressionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXPRESSION, expression);
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_RISING, risingDelta);
    DDX_Text(pDX, IDC_FALLING, fallingDelta);
}

void CWaveAddExpressionDlg::InsertText(const char* text)
{
    auto* e = dynamic_cast<CEdit*>(GetDlgItem(IDC_EXPRESSION));
    if (!e)
        return;
    e->ReplaceSel(text);
    e->SetFocus(); // keeps the caret where it is
}

void CWaveAddExpressionDlg::OnSignalChosen()
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_SIGNALS));
    if (list)
        InsertSignal(list->GetCurSel());
}

void CWaveAddExpressionDlg::InsertSignal(int index)
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_SIGNALS));
    if (!list || index < 0)
        return;
    CString text;
    list->GetText(index, text);
    InsertText(std::string(text).c_str());
}

void CWaveAddExpressionDlg::DialogKey(bool enter, CControlWnd* from)
{
    const int id = from ? static_cast<int>(from->GetDlgCtrlID()) : 0;
    if (enter && id == IDC_EXPRESSION) {
        // The expression is one line of text: Enter takes it as typed and
        // goes on to its name rather than ending the dialog.
        SelectName();
        return;
    }
    if (enter && id == IDC_SIGNALS) {
        // The name under the focus rectangle, chosen or only reached by Tab.
        auto* list = dynamic_cast<CListBox*>(from);
        // Falls back from the selected item to the caret item. LB_ERR is negative, so a list with
        // neither sends the focus to the expression.
        const int at = !list ? LB_ERR : list->GetCurSel() >= 0 ? list->GetCurSel() : list->GetCaretIndex();
        if (at >= 0)
            InsertSignal(at);
        else if (CWnd* e = GetDlgItem(IDC_EXPRESSION))
            e->SetFocus();
        return;
    }
    CDialog::DialogKey(enter, from);
}

void CWaveAddExpressionDlg::OnWrap()
{
    auto* e = dynamic_cast<CEdit*>(GetDlgItem(IDC_EXPRESSION));
    if (!e)
        return;
    // "A*B" becomes "(A*B)" with the caret at 5, behind the closing bracket, ready for the next
    // operator.
    const std::string text = "(" + e->GetText() + ")";
    e->SetText(text);
    e->SetFocus(); // keeps the caret where it is
    e->SetSel(static_cast<int>(text.size()), static_cast<int>(text.size()));
}

void CWaveAddExpressionDlg::OnBackspace()
{
    auto* e = dynamic_cast<CEdit*>(GetDlgItem(IDC_EXPRESSION));
    if (!e)
        return;
    int start = 0, end = 0;
    e->GetSel(start, end);
    if (start > end)
        std::swap(start, end);
    std::string text = e->GetText();
    const int size = static_cast<int>(text.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    // With only a caret, the character before it goes: in "A+B" with the caret at 3, start becomes
    // 2 and "B" is erased. With a selection, just the selection goes.
    if (start == end) {
        if (start == 0 || text.empty()) {
            e->SetFocus(); // keeps the caret where it is
            return;
        }
        --start;
    }
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    e->SetText(text);
    e->SetFocus(); // keeps the caret where it is
    e->SetSel(start, start);
}

void CWaveAddExpressionDlg::OnDeltaKillFocus(int id)
{
    NWave::WaveTime t = 0;
    if (NWave::TextToTime(GetDlgItemText(id), t))
        return;
    // Control and member are both reset, since no data exchange runs here.
    SetDlgItemText(id, "0");
    (id == IDC_RISING ? risingDelta : fallingDelta) = "0";
    MessageBox(NWave::Str::kInvalidTime);
}

void CWaveAddExpressionDlg::SelectName()
{
    if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(IDC_NAME))) {
        GotoDlgCtrl(e);
        e->SetSel(0, -1);
    }
}

CWaveGroup* CWaveAddExpressionDlg::DocumentGroup() const
{
    // The accessor's document decides which group is searched; the group field serves when there
    // is no document.
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    return doc ? doc->group() : group;
}

void CWaveAddExpressionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (name.empty()) {
        MessageBox(NWave::SigStr::kNoExprName);
        GotoDlgCtrl(GetDlgItem(IDC_NAME));
        return;
    }
    // The stripped name replaces the typed one, so the checks, the lookup and the caller all use
    // the same text.
    name = NSim::stripString(name, ' ', 0);
    if (!NSim::isValidSignalName(name)) {
        MessageBox(NWave::SigStr::kInvalidNameEntered);
        SelectName();
        return;
    }
    if (CWaveGroup* g = DocumentGroup())
        if (NSim::CSignal* existing = g->FindSignal(name)) {
            existing->SetTime(0);
            const long events = existing->EventCount(-1, -1);
            const NSim::StateCode state = existing->GetState();
            const bool generator = state >= CWaveSignal::kGenFirst && state <= CWaveSignal::kGenLast;
            // A signal with more than one event or a generator state is replaced only after a Yes;
            // one with neither goes without a question. No and Cancel both lead back to the name.
            if (events > 1 || generator) {
                if (MessageBox(NWave::SigStr::kOverwriteSignal, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION) !=
                    IDYES) {
                    SelectName();
                    return;
                }
            }
            // The row is noted before the removal, while the signal can still be asked for it.
            row = existing->GetRow();
            g->removeFromRow(row, nullptr);
        }
    EndDialog(IDOK);
}
