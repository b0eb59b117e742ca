// The dialogs of the sequence generators: one hot, zero hot, Johnson, Gray
// and binary counters. They differ only in their ids and in the temporary
// generator that counts their vectors.
#pragma once

#include "generators/StimGenDialog.h"

namespace NSim {
class CStimGen;
}

class CStimGenSequenceDialog : public CStimGenDialog
{
  public:
    std::string offset;
    std::string cycleTime;
    std::string repeatCount;
    std::string increment; // counters only
    unsigned long vectorCount = 0;

  protected:
    struct SIds
    {
        UINT templateId;
        int label, offset, signal, increment, cycle, repeat, count; // increment 0: none
    };
    CStimGenSequenceDialog(const SIds& ids, IWaveAccessor* accessor, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // A generator of the dialog's type with its fields, owned by the caller.
    virtual NSim::CStimGen* MakeTemporary() const = 0;

  private:
    void Recount();
    SIds m_ids;
};

class CStimGenOneHotDialog : public CStimGenSequenceDialog
{
  public:
    enum
    {
        IDD = 163
    };
    CStimGenOneHotDialog(IWaveAccessor* accessor, CWnd* parent);

  protected:
    NSim::CStimGen* MakeTemporary() const override;
};

class CStimGenZeroHotDialog : public CStimGenSequenceDialog
{
  public:
    enum
    {
        IDD = 164
    };
    CStimGenZeroHotDialog(IWaveAccessor* accessor, CWnd* parent);

  protected:
    NSim::CStimGen* MakeTemporary() const override;
};

class CStimGenJohnsonCounterDialog : public CStimGenSequenceDialog
{
  public:
    enum
    {
        IDD = 165
    };
    CStimGenJohnsonCounterDialog(IWaveAccessor* accessor, CWnd* parent);

  protected:
    NSim::CStimGen* MakeTemporary() const override;
};

class CStimGenGrayCounterDialog : public CStimGenSequenceDialog
{
  public:
    enum
    {
        IDD = 166
    };
    CStimGenGrayCounterDialog(IWaveAccessor* accessor, CWnd* parent);

  protected:
    NSim::CStimGen* MakeTemporary() const override;
};

class CStimGenBinaryCounterDialog : public CStimGenSequenceDialog
{
  public:
    enum
    {
        IDD = 167
    };
    CStimGenBinaryCounterDialog(IWaveAccessor* accessor, CWnd* parent);

  protected:
    NSim::CStimGen* MakeTemporary() const override;
};
