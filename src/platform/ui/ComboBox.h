#pragma once
// Combo box: a drop-down list (CBS_DROPDOWNLIST) or a drop-down with an
// edit field (CBS_DROPDOWN).
#include "platform/ui/ListControl.h"

class QComboBox;

constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;

class CComboBox : public CListControl
{
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const override;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int SelectString(int startAfter, LPCTSTR prefix);
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL LimitText(int chars);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;

    // The edit text, or the chosen item's text for a drop-down list.
    void SetText(const std::string& text) override;
    std::string GetText() const override;

    // A height given by MoveWindow and the like is the open list's; the
    // closed box keeps its own.
    void OnSize(UINT type, int cx, int cy) override;

    bool HasEdit() const;
    bool IsSorted() const;
    QComboBox* Combo() const { return m_combo; }

  protected:
    QString ItemText(int index) const override;
    QWidget* CreateInner(QWidget* container) override;
    void AdoptInner(CControlWnd& from) override;
    UINT SetFocusCode() const override { return CBN_SETFOCUS; }
    UINT KillFocusCode() const override { return CBN_KILLFOCUS; }

    void ConnectSignals() override;

  private:
    QComboBox* m_combo = nullptr;
};
