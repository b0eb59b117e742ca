/*
 * Runs the dialog in which a trigger condition is put together as text. The constructor ties the
 * operator buttons and the signal list to Insert, which writes at the selection of expression
 * field 330. OnInitDialog fills list 331 with the names of the group's rows, and DoDataExchange
 * moves text between the controls and the members.
 */
#include "document/WaveGroup.h" // before Qt headers

#include "generators/StimGenTriggerDialog.h"

#include "document/WaveSignal.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/wnd/Wnd.h"

#include <algorithm>

CStimGenTriggerDialog::CStimGenTriggerDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(IDD, accessor, parent)
{
    FilterOnChange(429, offset);
    FilterOnChange(332, timeout);
    FilterOnChange(345, displayWidth);
    struct SButton
    {
        int id;
        const char* text;
    };
    static const SButton buttons[] = {{337, "*"}, {338, "+"}, {339, "^"}, {340, "!"},
                                      {333, "("}, {334, ")"}, {335, "="}, {336, "H'"},
                                      {341, "0"}, {342, "1"}, {343, "X"}, {344, "Z"}};
    for (const SButton& b : buttons) {
        // The handler outlives this loop, so it holds its own copy of the text.
        const std::string text = b.text;
        OnNotification(b.id, BN_CLICKED, [this, text] { Insert(text); });
    }
    OnNotification(331, LBN_SELCHANGE, [this] {
        auto* list = dynamic_cast<CListBox*>(GetDlgItem(331));
        // LB_ERR stands for a missing list as well as for no selection, and neither inserts
        // anything.
        const int sel = list ? list->GetCurSel() : LB_ERR;
        if (sel == LB_ERR)
            return;
        CString name;
        list->GetText(sel, name);
        Insert(name);
    });
}

void CStimGenTriggerDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 428, generatorLabel);
    DDX_Text(pDX, 332, timeout);
    DDX_Text(pDX, 427, signalName);
    DDX_Text(pDX, 429, offset);
    DDX_Text(pDX, 330, expression);
    DDX_Text(pDX, 345, displayWidth);
    DDX_Check(pDX, 362, edgeDetection);
}

BOOL CStimGenTriggerDialog::OnInitDialog()
{
    Show();
    // With the whole expression selected, the first typed or inserted text replaces it. Insert
    // leaves the caret behind its text, so later insertions follow on.
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(330)))
        edit->SetSel(0, -1);
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(331))) {
        list->ResetContent();
        int widest = 0;
        CClientDC dc(this);
        if (CWaveGroup* group = Group())
            for (int row = 0; row < CWaveGroup::kRowCount; ++row)
                if (CWaveSignal* p = group->rowHead(row)) {
                    const std::string name = p->GetName();
                    list->AddString(name.c_str());
                    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(name).cx));
                }
        // The extent is the longest name in pixels plus 8; without names it is just 8.
        list->SetHorizontalExtent(widest + 8);
    }
    return TRUE;
}

void CStimGenTriggerDialog::Insert(const std::string& text)
{
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(330));
    if (!edit)
        return;
    edit->ReplaceSel(text.c_str());
    // Focus only: going to the control would select all of it.
    edit->SetFocus();
}
