/*
 * Offers the framework's edit-box calls on top of a single-line or a multi-line Qt editor. Callers
 * use the same methods whichever editor is behind them; LineEdit and TextEdit give the raw widget,
 * null for the kind not in use. The modified flag is kept here and not read from Qt: text changes
 * set it, and SetModify is the way to clear it.
 */
#pragma once
// Edit control: one line (QLineEdit) or several (QPlainTextEdit, ES_MULTILINE).
#include "platform/ui/ControlWnd.h"

class QLineEdit;
class QPlainTextEdit;

class CEdit : public CControlWnd
{
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetText(const std::string& text) override;
    std::string GetText() const override;

    // Selection as character positions; end -1 selects to the end.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // Takes the packed form that GetSel() returns, start in the low word and end in the high word.
    void SetSel(DWORD selection, BOOL noScroll = FALSE)
    {
        SetSel(LOWORD(selection), HIWORD(selection), noScroll);
    }
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
    void LimitText(int chars = 0);
    void SetLimitText(UINT chars) { LimitText(static_cast<int>(chars)); }
    UINT GetLimitText() const { return m_limit; }
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL IsReadOnly() const;
    int GetLineCount() const;
    void SetModify(BOOL modified = TRUE) { m_modified = modified != FALSE; }
    BOOL GetModify() const { return m_modified ? TRUE : FALSE; }
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL Undo();

    bool IsMultiLine() const { return m_multi != nullptr; }
    QLineEdit* LineEdit() const { return m_line; }
    QPlainTextEdit* TextEdit() const { return m_multi; }

  protected:
    QWidget* CreateInner(QWidget* container) override;
    void AdoptInner(CControlWnd& from) override;
    UINT SetFocusCode() const override { return EN_SETFOCUS; }
    UINT KillFocusCode() const override { return EN_KILLFOCUS; }

    void ConnectSignals() override;

  private:
    // CreateInner sets one of these two, and AdoptInner moves them to another CEdit.
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    // 0 means that no limit is set.
    UINT m_limit = 0;
    bool m_modified = false;
};
