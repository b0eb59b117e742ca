// The dialogs of the clock types: clock, compound clock and pulse.
#pragma once

#include "generators/StimGenDialog.h"

class CStimGenClockDialog : public CStimGenDialog
{
  public:
    enum
    {
        IDD = 137
    };
    CStimGenClockDialog(IWaveAccessor* accessor, CWnd* parent);

    int inverted = 0;
    std::string firstEdge; // always the leading edge; only its label follows inverted
    std::string secondEdge;
    std::string period;
    std::string offset;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    void Relabel();
};

class CStimGenClockCmpdDialog : public CStimGenDialog
{
  public:
    enum
    {
        IDD = 138
    };
    CStimGenClockCmpdDialog(IWaveAccessor* accessor, CWnd* parent);

    std::string edgeTimes;
    int inverted = 0;
    std::string period;
    std::string offset;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CStimGenPulseDialog : public CStimGenDialog
{
  public:
    enum
    {
        IDD = 133
    };
    CStimGenPulseDialog(IWaveAccessor* accessor, CWnd* parent);

    int inverted = 0;
    std::string offset;
    std::string edgeTimes;
    // The generator's own signal name; the visible field shows its member list.
    std::string ownSignalName;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Edge times in order, none 0 and none below its predecessor: "" when they
// pass, else the message for what (the "Clock" or "Pulse" wording).
std::string CheckEdgeTimes(const std::string& list, const char* what);
