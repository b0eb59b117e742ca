#pragma once
// Static text (and the frame of a group box, see CButton).
#include "platform/ui/ControlWnd.h"

class QLabel;

class CStatic : public CControlWnd
{
  public:
    using CWnd::Create;
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    void SetText(const std::string& text) override;
    std::string GetText() const override;
    QLabel* Label() const { return m_label; }

  protected:
    QWidget* CreateInner(QWidget* container) override;
    void AdoptInner(CControlWnd& from) override;

  private:
    QLabel* m_label = nullptr;
    std::string m_text;
};
