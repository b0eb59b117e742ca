// The trigger generator's dialog: a condition over the document's signals,
// built by typing or from the signal list and the operator buttons.
#pragma once

#include "generators/StimGenDialog.h"

class CStimGenTriggerDialog : public CStimGenDialog
{
  public:
    enum
    {
        IDD = 215
    };
    CStimGenTriggerDialog(IWaveAccessor* accessor, CWnd* parent);

    std::string timeout;
    std::string offset;
    std::string expression;
    std::string displayWidth;
    int edgeDetection = 0;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

  private:
    // Replaces the expression's selection by text and gives it the focus.
    void Insert(const std::string& text);
};
