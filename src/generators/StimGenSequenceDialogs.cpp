/*
 * Runs the dialogs of the five sequence generators through one base class, which gets its control
 * ids from a table that each derived constructor passes in. A change to the increment or repeat
 * field is filtered first and then leads to Recount, which asks MakeTemporary for a generator
 * built from the current fields and shows its number of vectors. The derived classes supply just
 * the ids and that generator.
 */
#include "generators/StimGenSequenceDialogs.h"

#include "nsim/gen/StimGen.h"

#include <memory>

CStimGenSequenceDialog::CStimGenSequenceDialog(const SIds& ids, IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(ids.templateId, accessor, parent), m_ids(ids)
{
    auto recount = [this] { Recount(); };
    FilterOnChange(ids.offset, offset);
    // Id 0 marks a dialog without an increment field; DoDataExchange makes the same test, so the
    // two must agree.
    if (ids.increment)
        FilterOnChange(ids.increment, increment, &kDec, false, recount);
    FilterOnChange(ids.cycle, cycleTime);
    FilterOnChange(ids.repeat, repeatCount, &kDec, false, recount);
}

void CStimGenSequenceDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, m_ids.label, generatorLabel);
    DDX_Text(pDX, m_ids.offset, offset);
    DDX_Text(pDX, m_ids.signal, signalName);
    if (m_ids.increment)
        DDX_Text(pDX, m_ids.increment, increment);
    DDX_Text(pDX, m_ids.cycle, cycleTime);
    DDX_Text(pDX, m_ids.repeat, repeatCount);
}

BOOL CStimGenSequenceDialog::OnInitDialog()
{
    // Shows the count the caller stored in vectorCount; it is not computed anew until the
    // increment or repeat field changes.
    ShowCount(m_ids.count, vectorCount);
    Show();
    return TRUE;
}

void CStimGenSequenceDialog::Recount()
{
    // The unique_ptr deletes the generator after the count. MakeTemporary is pure virtual here, so
    // Recount may run from handlers but not from this class's constructor.
    std::unique_ptr<NSim::CStimGen> gen(MakeTemporary());
    vectorCount = static_cast<unsigned long>(gen->getNumVectors());
    ShowCount(m_ids.count, vectorCount);
}

// The ids follow the order of SIds: template, label, offset, signal, increment, cycle, repeat,
// count. Here 230 is the label, 242 the offset, and the 0 says there is no increment.
CStimGenOneHotDialog::CStimGenOneHotDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenSequenceDialog({IDD, 230, 242, 231, 0, 318, 319, 229}, accessor, parent)
{
}

NSim::CStimGen* CStimGenOneHotDialog::MakeTemporary() const
{
    return new NSim::COneHotStimGen(generatorLabel, signalName, signalNameList, Dec(offset), Dec(cycleTime),
                                    Dec(repeatCount));
}

CStimGenZeroHotDialog::CStimGenZeroHotDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenSequenceDialog({IDD, 233, 235, 234, 0, 316, 317, 236}, accessor, parent)
{
}

NSim::CStimGen* CStimGenZeroHotDialog::MakeTemporary() const
{
    return new NSim::CZeroHotStimGen(generatorLabel, signalName, signalNameList, Dec(offset), Dec(cycleTime),
                                     Dec(repeatCount));
}

CStimGenJohnsonCounterDialog::CStimGenJohnsonCounterDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenSequenceDialog({IDD, 239, 238, 240, 0, 420, 421, 237}, accessor, parent)
{
}

NSim::CStimGen* CStimGenJohnsonCounterDialog::MakeTemporary() const
{
    return new NSim::CJohnsonCounterStimGen(generatorLabel, signalName, signalNameList, Dec(offset),
                                            Dec(cycleTime), Dec(repeatCount));
}

CStimGenGrayCounterDialog::CStimGenGrayCounterDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenSequenceDialog({IDD, 241, 242, 243, 233, 422, 423, 244}, accessor, parent)
{
}

// The increment goes between offset and cycle time. All four numbers are plain longs from Dec, so
// the compiler would not notice two of them swapped.
NSim::CStimGen* CStimGenGrayCounterDialog::MakeTemporary() const
{
    return new NSim::CGrayCounterStimGen(generatorLabel, signalName, signalNameList, Dec(offset),
                                         Dec(increment), Dec(cycleTime), Dec(repeatCount));
}

CStimGenBinaryCounterDialog::CStimGenBinaryCounterDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenSequenceDialog({IDD, 245, 246, 247, 248, 424, 425, 249}, accessor, parent)
{
}

NSim::CStimGen* CStimGenBinaryCounterDialog::MakeTemporary() const
{
    return new NSim::CBinaryCounterStimGen(generatorLabel, signalName, signalNameList, Dec(offset),
                                           Dec(increment), Dec(cycleTime), Dec(repeatCount));
}
