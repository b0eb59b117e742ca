/*
 * Gives the generator dialogs number fields that clean themselves while the user types, along with
 * access to the document and the cycle time. A change in a field runs the handler from
 * FilterOnChange, which reads the controls, strips the text to what the radix allows and writes it
 * back. The m_quiet flag breaks the loop, since writing a control raises the same change
 * notification again.
 */
#include "document/WaveGroup.h" // before Qt headers

#include "generators/StimGenDialog.h"

#include "base/Globals.h"
#include "base/WaveAccessor.h"
#include "base/WaveOptions.h"
#include "document/WaveDoc.h"
#include "nsim/core/SimVars.h"
#include "nsim/util/NumberUtil.h"
#include "platform/ui/Edit.h"
#include "resources/GeneratorResources.h"

CStimGenDialog::CStimGenDialog(UINT templateId, IWaveAccessor* accessor, CWnd* parent)
    : CDialog(templateId, parent), m_accessor(accessor)
{
    NWave::RegisterGeneratorResources();
}

BOOL CStimGenDialog::OnInitDialog()
{
    Show();
    return TRUE;
}

void CStimGenDialog::Show()
{
    // The former value is restored rather than false, so a nested Show does not end the quiet
    // state of an outer one.
    const bool was = m_quiet;
    m_quiet = true;
    UpdateData(FALSE);
    m_quiet = was;
}

void CStimGenDialog::Filter(int id, std::string& member, const std::string& radix, int isSigned)
{
    Read();
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id));
    int start = 0, end = 0;
    // The caret is taken before Show, because rewriting the text loses it. With "12a" and the
    // caret at 3, dropping the letter puts it at 2.
    if (edit)
        edit->GetSel(start, end);
    int changed = 0;
    member = NSim::vecValidateNumber(member, radix, changed, isSigned);
    Show();
    if (edit) {
        if (changed) {
            start = start > 0 ? start - 1 : 0;
            end = end > 0 ? end - 1 : 0;
        }
        edit->SetSel(start, end);
    }
}

const std::string CStimGenDialog::kDec = "dec";

void CStimGenDialog::FilterOnChange(int id, std::string& member, const std::string* radix, bool useOption,
                                    const Handler& after)
{
    // The handler keeps this pointer and radix for later changes, so both targets must live as
    // long as the dialog; pass members and static strings, not locals.
    std::string* m = &member;
    OnNotification(id, EN_CHANGE, [this, id, m, radix, useOption, after]() {
        if (m_quiet)
            return;
        Filter(id, *m, *radix, useOption ? (SignedOption() ? 1 : 0) : 1);
        if (after)
            after();
    });
}

bool CStimGenDialog::SignedOption() const
{
    if (m_accessor)
        if (NWave::CGlobals* g = m_accessor->getGlobals())
            if (NWave::SWaveOptions* o = g->getOptions())
                return o->signedDisplay == 0;
    // Numbers count as signed when the accessor, globals or options are absent.
    return true;
}

CWaveGroup* CStimGenDialog::Group() const
{
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    return doc ? doc->group() : nullptr;
}

long CStimGenDialog::GlobalCycleTime()
{
    long cycle = 0;
    NSim::g_simVars.Get(NSim::kSimCycleTime, cycle);
    return cycle;
}

long CStimGenDialog::Dec(const std::string& text)
{
    return NSim::vecGetNumber(text, "dec");
}

void CStimGenDialog::ShowCount(int staticId, unsigned long count)
{
    SetDlgItemText(staticId, "Number of Stimulus Vectors: " +
                                 NSim::vecGetStringNumber(static_cast<long>(count), "dec", 0, 0));
    ShowControl(staticId, true);
}

void CStimGenDialog::ShowControl(int id, bool show)
{
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
