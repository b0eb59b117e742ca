/*
 * Finds and places items by their text, ignoring case, in lists it reads only through the virtual
 * GetCount and ItemText. Both public searches share Find, a scan that wraps round, while
 * SortedIndex halves the range and so needs rows already in order.
 */
#include "platform/ui/ListControl.h"

#include <QString>

int CListControl::FindString(int startAfter, LPCTSTR prefix) const
{
    return Find(startAfter, prefix, false);
}

int CListControl::FindStringExact(int startAfter, LPCTSTR text) const
{
    return Find(startAfter, text, true);
}

int CListControl::Find(int startAfter, LPCTSTR text, bool whole) const
{
    const QString t = QString::fromUtf8(text ? text : "");
    const int n = GetCount();
    for (int k = 1; k <= n; ++k) {
        // The item at startAfter is tried last: with 3 items and startAfter 1 the order is 2, 0,
        // 1. Adding n before the second remainder keeps the row from going negative.
        const int i = ((startAfter + k) % n + n) % n;
        const QString item = ItemText(i);
        if (whole ? QString::compare(item, t, Qt::CaseInsensitive) == 0
                  : item.startsWith(t, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int CListControl::SortedIndex(const QString& text) const
{
    int lo = 0, hi = GetCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(ItemText(mid), text, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
