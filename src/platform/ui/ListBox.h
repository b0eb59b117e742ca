/*
 * Gives the framework's list box, with rows counted from 0 and LB_ERR for failure, on top of a
 * QListWidget. Searching and sorted placing come from CListControl, which sees the rows through
 * GetCount and ItemText. With one of the multiple-selection styles GetCurSel tells the current
 * row, selected or not, so the selection itself has to be read with GetSel or GetSelectedIndices.
 */
#pragma once
// List box over QListWidget; LBS_SORT keeps the items sorted ignoring case.
#include "platform/ui/ListControl.h"

#include <vector>

class QListWidget;

constexpr int LB_OKAY = 0;
constexpr int LB_ERR = -1;
constexpr int LB_ERRSPACE = -2;

class CListBox : public CListControl
{
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Returns the row the text went to, which in a sorted list need not be the last; use it for a
    // following SetItemData.
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    // Returns the number of items left.
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const override;
    int GetCurSel() const;
    // The item with the focus rectangle (chosen or not); LB_ERR when none.
    int GetCaretIndex() const;
    int SetCurSel(int index);
    int GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int SelectString(int startAfter, LPCTSTR prefix);
    // Multiple selection.
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetSelItems(int maxItems, LPINT items) const;
    std::vector<int> GetSelectedIndices() const;
    int SelItemRange(BOOL select, int first, int last);
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int GetTopIndex() const;
    int SetTopIndex(int index);
    void SetHorizontalExtent(int extent);
    int GetHorizontalExtent() const { return m_extent; }

    bool IsSorted() const;
    bool IsMultiSelect() const;
    QListWidget* List() const { return m_list; }

    std::string GetText() const override;

  protected:
    // Does no checks of its own: the list must exist and the index must be below GetCount.
    QString ItemText(int index) const override;
    QWidget* CreateInner(QWidget* container) override;
    void AdoptInner(CControlWnd& from) override;
    UINT SetFocusCode() const override { return LBN_SETFOCUS; }
    UINT KillFocusCode() const override { return LBN_KILLFOCUS; }

    void ConnectSignals() override;

  private:
    // Null before CreateInner and after AdoptInner has moved the widget to another object.
    QListWidget* m_list = nullptr;
    int m_extent = 0;
};
