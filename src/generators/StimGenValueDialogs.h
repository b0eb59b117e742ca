// The dialogs of the value generators: range, fixed value and random.
#pragma once

#include "generators/StimGenDialog.h"

// The radix a radix button shows next: bin, oct, dec, hex, bin; "" for a
// text that is none of them.
std::string NextRadix(const std::string& radix);

// Edits a counting range whose start, stop and increment can each be shown in a different radix.
class CStimGenRangeDialog : public CStimGenDialog
{
  public:
    enum
    {
        IDD = 134
    };
    CStimGenRangeDialog(IWaveAccessor* accessor, CWnd* parent);

    // Digits without any radix mark; they can be read only together with the matching radix member
    // below.
    std::string start, stop, increment;
    std::string offset;
    std::string cycleTime;
    std::string repeatCount;
    std::string startRadix = "bin", stopRadix = "bin", incrementRadix = "bin";
    // For display only: EditGenerator sets it before the dialog opens and does not store it
    // afterwards.
    unsigned long vectorCount = 0;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    void Recount();
    // value and radix must be the members that belong to field, as both are rewritten in place.
    void CycleRadix(int button, int field, std::string& value, std::string& radix);
};

// Edits a constant held for a number of cycles; the constant may be digits, X or Z.
class CStimGenFixedDialog : public CStimGenDialog
{
  public:
    enum
    {
        IDD = 135
    };
    CStimGenFixedDialog(IWaveAccessor* accessor, CWnd* parent);

    std::string value;
    // The initial -1 selects neither radio button.
    int ioState = -1; // 0 input, 1 output
    std::string cycles;
    std::string offset;
    std::string cycleTime;
    // Must change together with value, or the digits would mean another number.
    std::string valueRadix = "hex";
    unsigned long vectorCount = 0;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    void ValueChanged();
    void CycleRadix();
};

// Edits a random generator, where cycles alone determines vectorCount.
class CStimGenRandomDialog : public CStimGenDialog
{
  public:
    enum
    {
        IDD = 136
    };
    CStimGenRandomDialog(IWaveAccessor* accessor, CWnd* parent);

    std::string cycles;
    std::string offset;
    std::string cycleTime;
    unsigned long vectorCount = 0;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
