#pragma once
// Base of the list box and the combo box: items with texts, kept in order
// ignoring case when the style sorts, and found by prefix or whole text.
#include "platform/ui/ControlWnd.h"

class QString;

class CListControl : public CControlWnd
{
  public:
    virtual int GetCount() const = 0;
    // First item after `startAfter` (-1: from the top, wrapping round) that
    // begins with / equals the text, ignoring case; -1 when none does.
    int FindString(int startAfter, LPCTSTR prefix) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;

  protected:
    virtual QString ItemText(int index) const = 0;
    // Where a sorted list puts text: after the items equal to it, as the framework inserts.
    int SortedIndex(const QString& text) const;

  private:
    int Find(int startAfter, LPCTSTR text, bool whole) const;
};
