/*
 * Carries out the framework's list-box calls on a QListWidget, where an index is a row of that
 * widget. The style bits choose the selection mode at creation and decide at each AddString
 * whether the text goes to its sorted place or to the end. Qt signals a selection change whether
 * the user or the program caused it, so the methods that add, remove or select items first hold a
 * Silence on m_silent. Without a widget they fail with LB_ERR, do nothing or report no items.
 */
#include "platform/ui/ListBox.h"

#include <QListWidget>
#include <QScrollBar>

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl(CtlKind::ListBox, "", style, 0, rect, parent, id);
}

QWidget* CListBox::CreateInner(QWidget* container)
{
    m_list = new QListWidget(container);
    // LBS_EXTENDEDSEL is tested first, so it wins when both multiple-selection bits are set.
    if (m_ctlStyle & LBS_EXTENDEDSEL)
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (m_ctlStyle & LBS_MULTIPLESEL)
        m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy((m_flags & DLG_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    // Lets Qt measure one row and use its size for the others, which holds as long as the items
    // are plain texts in one font.
    m_list->setUniformItemSizes(true);
    return m_list;
}

void CListBox::AdoptInner(CControlWnd& from)
{
    // Casting a reference throws for any other class, before either object has changed.
    auto& l = dynamic_cast<CListBox&>(from);
    CControlWnd::AdoptInner(from);
    m_list = l.m_list;
    m_extent = l.m_extent;
    l.m_list = nullptr;
}

void CListBox::ConnectSignals()
{
    if (!m_list)
        return;
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, SignalContext(),
                     [this]() { Notify(LBN_SELCHANGE); });
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, SignalContext(),
                     [this](QListWidgetItem*) { Notify(LBN_DBLCLK); });
}

bool CListBox::IsSorted() const
{
    return (m_ctlStyle & LBS_SORT) != 0;
}
bool CListBox::IsMultiSelect() const
{
    return (m_ctlStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int CListBox::AddString(LPCTSTR text)
{
    if (!m_list)
        return LB_ERR;
    QString t = QString::fromUtf8(text ? text : "");
    // SortedIndex relies on the rows being in order already. InsertString puts text where it is
    // told, so using it on a sorted list can upset later additions.
    const int at = IsSorted() ? SortedIndex(t) : m_list->count();
    Silence s(m_silent);
    m_list->insertItem(at, t);
    return at;
}

int CListBox::InsertString(int index, LPCTSTR text)
{
    // With 3 items, index 3 and any negative index append, and index 4 is refused.
    if (!m_list || index > m_list->count())
        return LB_ERR;
    Silence s(m_silent);
    int at = index < 0 ? m_list->count() : index;
    m_list->insertItem(at, QString::fromUtf8(text ? text : ""));
    return at;
}

int CListBox::DeleteString(UINT index)
{
    if (!m_list || static_cast<int>(index) >= m_list->count())
        return LB_ERR;
    Silence s(m_silent);
    // takeItem removes the row and hands the item to the caller, so it must be deleted here.
    delete m_list->takeItem(static_cast<int>(index));
    return m_list->count();
}

void CListBox::ResetContent()
{
    if (!m_list)
        return;
    Silence s(m_silent);
    m_list->clear();
}

int CListBox::GetCount() const
{
    return m_list ? m_list->count() : 0;
}

QString CListBox::ItemText(int index) const
{
    return m_list->item(index)->text();
}

int CListBox::GetCaretIndex() const
{
    return m_list && m_list->currentRow() >= 0 ? m_list->currentRow() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    if (!m_list)
        return LB_ERR;
    if (IsMultiSelect()) {
        // The caret item in a multiple-selection list box.
        return m_list->currentRow();
    }
    // The selection is asked for, not the current row, because a row can be current without being
    // selected.
    auto sel = m_list->selectedItems();
    return sel.isEmpty() ? LB_ERR : m_list->row(sel.front());
}

int CListBox::SetCurSel(int index)
{
    if (!m_list)
        return LB_ERR;
    Silence s(m_silent);
    // An index outside the list, -1 included, clears both the selection and the current row.
    // LB_ERR is the result even when clearing was what the caller wanted.
    if (index < 0 || index >= m_list->count()) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1, QItemSelectionModel::Clear);
        return LB_ERR;
    }
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(index));
    return index;
}

int CListBox::GetText(int index, CString& text) const
{
    if (!m_list || index < 0 || index >= m_list->count()) {
        // The text is emptied on failure, which GetText() without arguments relies on when nothing
        // is selected.
        text.clear();
        return LB_ERR;
    }
    text = m_list->item(index)->text().toStdString();
    // The length counts UTF-8 bytes, not characters: "é" counts as 2.
    return static_cast<int>(text.size());
}

int CListBox::GetTextLen(int index) const
{
    CString t;
    return GetText(index, t);
}

std::string CListBox::GetText() const
{
    CString t;
    GetText(GetCurSel(), t);
    return t;
}

int CListBox::SelectString(int startAfter, LPCTSTR prefix)
{
    int i = FindString(startAfter, prefix);
    if (i == LB_ERR)
        return LB_ERR;
    // In a multiple-selection list the found item is added to the selection; otherwise it replaces
    // the selected one.
    if (IsMultiSelect())
        return SetSel(i, TRUE) == LB_ERR ? LB_ERR : i;
    return SetCurSel(i);
}

int CListBox::GetSel(int index) const
{
    if (!m_list || index < 0 || index >= m_list->count())
        return LB_ERR;
    return m_list->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select)
{
    if (!m_list || index >= m_list->count())
        return LB_ERR;
    Silence s(m_silent);
    // A negative index stands for all items, so SetSel(-1, FALSE) clears the whole selection.
    if (index < 0) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setSelected(select);
    } else {
        m_list->item(index)->setSelected(select);
    }
    return LB_OKAY;
}

int CListBox::GetSelCount() const
{
    if (!m_list)
        return LB_ERR;
    return static_cast<int>(m_list->selectedItems().size());
}

std::vector<int> CListBox::GetSelectedIndices() const
{
    std::vector<int> out;
    if (!m_list)
        return out;
    // Walking the rows gives the indices in ascending order, which selectedItems() does not
    // promise.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            out.push_back(i);
    return out;
}

int CListBox::GetSelItems(int maxItems, LPINT items) const
{
    std::vector<int> sel = GetSelectedIndices();
    // At most maxItems entries are written, so items needs room for that many. The result is the
    // number written, which may be less than GetSelCount.
    int n = std::min(maxItems, static_cast<int>(sel.size()));
    for (int i = 0; i < n; ++i)
        items[i] = sel[static_cast<size_t>(i)];
    return n;
}

int CListBox::SelItemRange(BOOL select, int first, int last)
{
    if (!m_list)
        return LB_ERR;
    Silence s(m_silent);
    // Both ends are included and cut to the list: 2 to 9 in a list of 5 touches rows 2, 3 and 4.
    // Nothing happens when first is above last.
    for (int i = std::max(0, first); i <= last && i < m_list->count(); ++i)
        m_list->item(i)->setSelected(select);
    return LB_OKAY;
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    if (!m_list || index < 0 || index >= m_list->count())
        return LB_ERR;
    // The value is stored in the item itself, so it stays with its text when rows are inserted or
    // deleted above it.
    m_list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return LB_OKAY;
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    if (!m_list || index < 0 || index >= m_list->count())
        return static_cast<DWORD_PTR>(LB_ERR);
    // An item that was never given data has an empty variant here, which reads as 0.
    return static_cast<DWORD_PTR>(m_list->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::GetTopIndex() const
{
    if (!m_list || m_list->count() == 0)
        return 0;
    // Finds the first visible row by asking which item lies just inside the top left corner of the
    // view; 0 when there is none.
    QListWidgetItem* it = m_list->itemAt(2, 2);
    return it ? m_list->row(it) : 0;
}

int CListBox::SetTopIndex(int index)
{
    if (!m_list || index < 0 || index >= m_list->count())
        return LB_ERR;
    // The view cannot scroll beyond its end, so one of the last rows may come to rest below the
    // top.
    m_list->scrollToItem(m_list->item(index), QAbstractItemView::PositionAtTop);
    return LB_OKAY;
}

void CListBox::SetHorizontalExtent(int extent)
{
    // The number is only kept for GetHorizontalExtent; when the bar appears depends on the width
    // Qt finds for the rows.
    m_extent = extent;
    if (m_list)
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
