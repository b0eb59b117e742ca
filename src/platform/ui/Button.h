#pragma once
// Push button, check box, radio button and group box.
#include "platform/ui/ControlWnd.h"

class QAbstractButton;
class QGroupBox;

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

class CButton : public CControlWnd
{
  public:
    // kind: PushButton, DefPushButton, CheckBox, RadioButton or GroupBox.
    using CWnd::Create;
    BOOL Create(LPCTSTR text, CtlKind kind, const RECT& rect, CWnd* parent, UINT id);

    void SetText(const std::string& text) override;
    std::string GetText() const override;

    void SetCheck(int check);
    int GetCheck() const;
    // As a person clicking it: toggles a check box, checks a radio button,
    // then tells the parent (BN_CLICKED).
    void Click();
    bool IsDefault() const;
    void SetDefault(bool on);

    QAbstractButton* Button() const { return m_button; }

  protected:
    QWidget* CreateInner(QWidget* container) override;
    void AdoptInner(CControlWnd& from) override;
    UINT SetFocusCode() const override { return BN_SETFOCUS; }
    UINT KillFocusCode() const override { return BN_KILLFOCUS; }

    void ConnectSignals() override;

  private:
    QAbstractButton* m_button = nullptr;
    QGroupBox* m_group = nullptr;
};
