#pragma once
// A bar made from a dialog template: a child window whose controls come
// from the template; it paints itself like any window. Commands of its
// controls go to its own handlers first, then to its parent.
#include "platform/ui/ControlWnd.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"

#include <functional>
#include <map>
#include <utility>

constexpr DWORD CBRS_TOP = 0x2000;
constexpr DWORD CBRS_BOTTOM = 0x8000;
constexpr DWORD CBRS_LEFT = 0x1000;
constexpr DWORD CBRS_RIGHT = 0x4000;
constexpr DWORD CBRS_NOALIGN = 0x0000;

class CDialogBar : public CWnd, public CControlHost
{
  public:
    CDialogBar();
    ~CDialogBar() override;

    // Size from the template; placed at the parent's top-left.
    virtual BOOL Create(CWnd* parent, UINT nIDTemplate, UINT style, UINT id);
    using CWnd::Create;
    BOOL Create(CWnd* parent, const CDialogTemplate& t, UINT style, UINT id);
    BOOL DestroyWindow() override;

    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, LPCTSTR text);
    std::string GetDlgItemText(int id) const;
    // The template's size in pixels.
    CSize GetTemplateSize() const { return m_size; }

    using Handler = std::function<void()>;
    void OnNotification(int id, UINT code, Handler handler);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A command from a control (a button click, Enter on the default button):
    // TRUE when handled; by default the command tables, then the parent.
    virtual BOOL OnCommand(UINT id);
    void DialogKey(bool enter, CControlWnd* from) override;

  private:
    CSize m_size;
    UINT m_defId = 0;
};
