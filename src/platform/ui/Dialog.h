#pragma once
// Dialogs built from templates. DoModal makes the controls, runs
// OnInitDialog and hands the dialog to the UI driver, which returns when
// EndDialog was called. Control notifications reach handlers registered by
// control id and notification code.
#include "platform/ui/ControlWnd.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

class PwDialogWindow;
class QDialog;

class CDialog : public CWnd, public CControlHost
{
  public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(const CDialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or the EndDialog value; -1 when the template is unknown.
    virtual INT_PTR DoModal();
    // A modeless dialog, shown at once.
    using CWnd::Create;
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL DestroyWindow() override;

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // --- controls -----------------------------------------------------------
    CWnd* GetDlgItem(int id) const;
    int GetDlgItemText(int id, CString& text) const;
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, LPCTSTR text);
    void SetDlgItemText(int id, const std::string& text) { SetDlgItemText(id, text.c_str()); }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void GotoDlgCtrl(CWnd* control);
    // Asked while a control loses the focus: whether control `id` is taking
    // it (a field's check can leave a click on Cancel alone).
    bool IsFocusMovingTo(int id) const;
    void NextDlgCtrl();
    void PrevDlgCtrl();
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    // A message box owned by the dialog (caption: the application name when null).
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
    int MessageBox(const std::string& text, LPCTSTR caption = nullptr, UINT type = MB_OK)
    {
        return MessageBox(text.c_str(), caption, type);
    }

    // --- notifications -----------------------------------------------------------
    using Handler = std::function<void()>;
    // Runs `handler` when control `id` sends `code` (EN_CHANGE, BN_CLICKED, ...).
    void OnNotification(int id, UINT code, Handler handler);
    template <class T> void OnNotification(int id, UINT code, void (T::*member)())
    {
        T* self = static_cast<T*>(this);
        OnNotification(id, code, [self, member]() { (self->*member)(); });
    }
    // A click on IDOK runs OnOK, on IDCANCEL OnCancel, unless a handler is registered.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // --- for the UI drivers ----------------------------------------------------------
    const std::string& GetCaption() const { return m_caption; }
    UINT GetTemplateId() const { return m_templateId; }
    bool IsModalEnded() const { return m_ended; }
    INT_PTR GetModalResult() const { return m_result; }
    // Runs a Qt modal loop until EndDialog.
    INT_PTR RunModalLoop();
    // Shows or hides the dialog window without a loop (scripted runs).
    void ShowForScript(bool show);
    QDialog* GetDialogWindow() const;
    void DialogKey(bool enter, CControlWnd* from) override;
    // Escape or the window's close box.
    void CancelFromWindow();
    // The control Tab (next) or Shift+Tab moves to from the focus widget:
    // template order, which is screen order; a run of radio buttons is one
    // stop, its checked button. Null when there is none.
    QWidget* TabStopFrom(QWidget* focus, bool next) const;

  protected:
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

  private:
    bool createWindow(bool modal);
    void destroyWindowObjects();
    const CDialogTemplate* findTemplate() const;

    UINT m_templateId = 0;
    std::unique_ptr<CDialogTemplate> m_ownTemplate;
    std::string m_caption;
    PwDialogWindow* m_window = nullptr;
    bool m_ended = false;
    bool m_inLoop = false;
    INT_PTR m_result = IDCANCEL;
    UINT m_defId = IDOK;
};
