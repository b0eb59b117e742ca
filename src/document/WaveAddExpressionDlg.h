// "Add Expression": an expression signal's text, name and edge transform,
// built by typing, by choosing signal names and with the keypad.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class CWaveGroup;
class IWaveAccessor;

class CWaveAddExpressionDlg : public CDialog
{
  public:
    enum
    {
        IDD = 148,
        IDC_EXPRESSION = 107,
        IDC_NAME = 305,
        IDC_RISING = 307,
        IDC_FALLING = 308,
        IDC_SIGNALS = 116,
        IDC_KEY_AND = 182,
        IDC_KEY_OR = 183,
        IDC_KEY_NOT = 184,
        IDC_KEY_OPEN = 185,
        IDC_KEY_CLOSE = 186,
        IDC_KEY_WRAP = 187,
        IDC_KEY_EQUALS = 188,
        IDC_KEY_0 = 189,
        IDC_KEY_1 = 190,
        IDC_KEY_X = 191,
        IDC_KEY_XOR = 192,
        IDC_KEY_Z = 193,
        IDC_KEY_DASH = 194,
        IDC_KEY_TO = 195,
        IDC_KEY_BACK = 196,
        IDC_KEY_U = 197,
        IDC_KEY_HEX = 198,
        IDC_KEY_SPARE = 199
    };

    explicit CWaveAddExpressionDlg(IWaveAccessor* accessor = nullptr, CWnd* parent = nullptr);

    std::string expression;
    std::string name;
    std::string risingDelta;
    std::string fallingDelta;
    CWaveGroup* group = nullptr;
    // The row of an existing signal the user agreed to replace, else -1.
    int row = -1;

  protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

  public:
    // Enter finishes the step the focus is in: the expression moves on to the
    // name, the signal list inserts its chosen name; elsewhere it is OK.
    void DialogKey(bool enter, CControlWnd* from) override;

  private:
    void InsertText(const char* text);
    void OnSignalChosen();
    void InsertSignal(int index);
    void OnWrap();
    void OnBackspace();
    void OnDeltaKillFocus(int id);
    void SelectName();
    CWaveGroup* DocumentGroup() const;

    IWaveAccessor* m_accessor;
};
