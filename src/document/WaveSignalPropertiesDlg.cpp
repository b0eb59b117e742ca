/*
 * Shows and edits the properties of one signal or of a selection, keeping the width field and the
 * bus range in the name in step. OnInitDialog locks or hides controls according to signalType,
 * then lets the base class move the members into the controls through DoDataExchange. From then on
 * a typed width rewrites the range in the name, and leaving the name field rewrites the width or
 * appends a range. Both handlers hold m_updating while they write, so the change notifications
 * they cause themselves are ignored. OK only reads the controls back and closes; nothing here
 * writes to a signal.
 */
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include "document/WaveSignalPropertiesDlg.h"

#include <vector>

#include "base/WaveAccessor.h"
#include "document/WaveAddEditSignalDlg.h"
#include "document/WaveDoc.h"
#include "nsim/util/NumberUtil.h"
#include "nsim/util/StringUtil.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "resources/SigOpsResources.h"
#include "resources/SigOpsStrings.h"

std::string CWaveSignalPropertiesDlg::s_currentMnemonicTable;
std::string CWaveSignalPropertiesDlg::s_mnemonicFile;

// The comma expression registers the dialog resources before the base constructor receives the
// template id.
CWaveSignalPropertiesDlg::CWaveSignalPropertiesDlg(IWaveAccessor* accessor, CWnd* parent)
    : CDialog((NWave::RegisterSigOpsResources(), static_cast<UINT>(IDD)), parent), m_accessor(accessor)
{
    OnNotification(IDC_WIDTH, EN_CHANGE, &CWaveSignalPropertiesDlg::OnWidthChange);
    OnNotification(IDC_NAME, EN_KILLFOCUS, &CWaveSignalPropertiesDlg::OnNameKillFocus);
}

void CWaveSignalPropertiesDlg::SetRadixChoice(int r, int mnemonics)
{
    radix = (r >= 0 && r <= 4) ? r : -1;
    useMnemonics = mnemonics ? 1 : 0;
}

void CWaveSignalPropertiesDlg::Hide(int id)
{
    if (CWnd* w = GetDlgItem(id)) {
        w->ShowWindow(SW_HIDE);
        w->EnableWindow(FALSE);
    }
}

// Returns early without useMnemonics, a document or a table name, in which case mnemonicTable
// keeps the value it already had.
void CWaveSignalPropertiesDlg::RefreshMnemonicTables()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MNEMONIC_TABLE));
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    if (!list || !useMnemonics || !doc)
        return;
    std::vector<std::string> names;
    doc->group()->GetMnemonicNames(names);
    if (names.empty())
        return;
    list->ResetContent();
    for (const std::string& n : names)
        if (!n.empty())
            list->AddString(n.c_str());
    if (list->GetCount() <= 0)
        return;
    // A remembered table that is missing from this list leaves mnemonicTable empty. With nothing
    // remembered, the first entry is taken and remembered.
    mnemonicTable.clear();
    if (!s_currentMnemonicTable.empty()) {
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetLBText(i, text);
            if (NSim::equalsNoCase(std::string(text), s_currentMnemonicTable)) {
                mnemonicTable = text;
                break;
            }
        }
    } else {
        CString text;
        list->GetLBText(0, text);
        mnemonicTable = text;
        s_currentMnemonicTable = mnemonicTable;
    }
}

BOOL CWaveSignalPropertiesDlg::OnInitDialog()
{
    // The entries must exist before the base OnInitDialog runs, as its data exchange selects the
    // one matching direction.
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DIRECTION)))
        for (const char* d : CWaveAddEditSignalDlg::kDirections)
            box->AddString(d);
    switch (signalType) {
    case 2:
        typeText = "Integer";
        break;
    case 3:
        typeText = "Enumerated";
        break;
    case 4:
        typeText = "Expression";
        break;
    case 5:
        typeText = "Signal Group";
        break;
    default:
        typeText = "Logic";
        break;
    }
    auto setReadOnly = [this](int id) {
        if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(id)))
            e->SetReadOnly(TRUE);
    };
    auto disable = [this](int id) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(FALSE);
    };
    // This name marks a selection of several signals. Clearing it also makes OnWidthChange return
    // at once, as there is no single name to give a range.
    if (name == NWave::SigStr::kSelectedSignals) {
        memberLabel = "Selected Signals:";
        name.clear();
        disable(IDC_NAME_LABEL);
        setReadOnly(IDC_NAME);
    } else {
        memberLabel = signalType == 4 ? "Expression:" : "Group Members:";
    }
    if (memberList.empty())
        disable(IDC_MEMBERS_LABEL);
    // The width can be typed only for a type 1 signal without members whose readOnly is 0; the
    // mixed state 2 locks it too.
    if (!(memberList.empty() && readOnly == 0 && signalType == 1)) {
        setReadOnly(IDC_WIDTH);
        if (signalType == 2 || signalType == 3)
            disable(IDC_WIDTH_LABEL);
    }
    setReadOnly(IDC_MEMBERS);
    RefreshMnemonicTables();
    if (signalType == 3) {
        width.clear();
        // Relies on the radix controls having consecutive ids.
        for (int id = IDC_RADIX_BOX; id <= IDC_RADIX_LAST; ++id)
            Hide(id);
    }
    for (int id :
         {IDC_USE_MNEMONICS, IDC_MNEMONIC_BOX, IDC_MNEMONIC_TABLE, IDC_MNEMONIC_FILE_LABEL, IDC_MNEMONIC_FILE,
          IDC_MNEMONIC_BROWSE, IDC_DATA_SOURCE_LABEL, IDC_DATA_SOURCE, IDC_READ_ONLY, IDC_IMPORT})
        Hide(id);
    m_updating = true; // showing the members is not typing
    CDialog::OnInitDialog();
    m_updating = false;
    return TRUE;
}

void CWaveSignalPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The hidden controls pass their members through unchanged.
    int mnemonics = useMnemonics, ro = readOnly == 1 ? 1 : 0, import = importSignal;
    // Copies, so reading the controls back cannot alter these members: a readOnly of 2 is shown as
    // unchecked and would otherwise return as 0.
    std::string table = mnemonicTable, file = s_mnemonicFile, source = dataSource;
    DDX_CBString(pDX, IDC_DIRECTION, direction);
    DDX_Radio(pDX, IDC_RADIX, radix);
    DDX_Check(pDX, IDC_USE_MNEMONICS, mnemonics);
    DDX_CBString(pDX, IDC_MNEMONIC_TABLE, table);
    DDX_Text(pDX, IDC_MNEMONIC_FILE, file);
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_WIDTH, width);
    DDX_Check(pDX, IDC_READ_ONLY, ro);
    DDX_Text(pDX, IDC_ROW, row);
    DDX_Text(pDX, IDC_MEMBERS, memberList);
    DDX_Text(pDX, IDC_DATA_SOURCE, source);
    DDX_Text(pDX, IDC_MEMBERS_LABEL, memberLabel);
    DDX_Text(pDX, IDC_TYPE_TEXT, typeText);
    DDX_Check(pDX, IDC_IMPORT, import);
}

void CWaveSignalPropertiesDlg::OnWidthChange()
{
    if (m_updating || name.empty())
        return;
    // Taken before the exchange, which may replace name with newer text from the field.
    const std::string oldName = name;
    m_updating = true;
    UpdateData(TRUE);
    long w = 0;
    // A width that is not a positive number changes nothing.
    if (NSim::strtolong(width, &w) && w > 0) {
        std::string base = name;
        long msb = 0, lsb = 0;
        if (NSim::parseBus(base, msb, lsb, '<')) {
            // The first bound stays for an ascending range, the lsb otherwise. With width 8,
            // "d<7:4>" gets msb 4+8-1 and becomes "d<11:4>", while "d<0:3>" becomes "d<0:7>".
            if (msb >= lsb)
                msb = lsb + w - 1;
            else
                lsb = msb + w - 1;
        } else {
            msb = w - 1;
            lsb = 0;
        }
        // Width 1 on a name without a range gives equal bounds, so no range is written.
        name = msb != lsb ? base + "<" + std::to_string(msb) + ":" + std::to_string(lsb) + ">" : base;
        // A member list that merely repeats the signal's own name has to follow the renaming.
        if (NSim::equalsNoCase(memberList, oldName))
            memberList = name;
        if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(IDC_WIDTH))) {
            // Rewriting the field under the caret would move it while typing.
            int a = 0, b = 0;
            e->GetSel(a, b);
            UpdateData(FALSE);
            e->SetSel(a, b);
        } else {
            UpdateData(FALSE);
        }
    }
    m_updating = false;
}

// The name wins if it spans several bits: their count becomes the width. Otherwise a width above 1
// extends the name, so "d" with width 8 becomes "d<7:0>".
void CWaveSignalPropertiesDlg::OnNameKillFocus()
{
    if (signalType == 3)
        return;
    m_updating = true;
    UpdateData(TRUE);
    std::vector<std::string> bits;
    long w = 0;
    if (NSim::getMemberBits(name, bits) > 1)
        width = NSim::longtostr(static_cast<long>(bits.size()));
    else if (NSim::strtolong(width, &w) && w > 1)
        name += "<" + std::to_string(w - 1) + ":0>";
    UpdateData(FALSE);
    m_updating = false;
}

void CWaveSignalPropertiesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // An empty choice does not erase the table remembered for the next opening.
    if (!mnemonicTable.empty())
        s_currentMnemonicTable = mnemonicTable;
    EndDialog(IDOK);
}
