/*
 * Runs the framework's combo box on a QComboBox: calls from the program are passed to the Qt
 * widget, and the user's choices, typing and drop-downs come back through Notify as CBN_ codes.
 * Methods that change the list or the text hold a Silence guard, so the parent hears of user
 * actions and not of the program's own. Whether the Qt widget has a line edit decides how text and
 * selection behave, and that follows from the style when the widget is made. m_combo is null until
 * CreateInner or AdoptInner has set it, and again once another control has taken the widget over.
 */
#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

namespace {
// Tells the control when its list drops down and closes.
class PwComboWidget : public QComboBox
{
  public:
    using QComboBox::QComboBox;
    std::function<void(bool)> onPopup;

    void showPopup() override
    {
        // Told before the list opens, so a CBN_DROPDOWN handler can still fill it. The test is
        // needed because onPopup is empty until ConnectSignals sets it, and calling an empty
        // std::function throws.
        if (onPopup)
            onPopup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (onPopup)
            onPopup(false);
    }
};
} // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl(CtlKind::ComboBox, "", style, 0, rect, parent, id);
}

bool CComboBox::HasEdit() const
{
    // The two low bits hold one number, not separate flags: simple is 1, drop-down 2 and drop-down
    // list 3. Testing a single bit would therefore mistake a drop-down list for a box with an edit
    // field.
    DWORD kind = m_ctlStyle & 0x3;
    return kind == CBS_DROPDOWN || kind == CBS_SIMPLE;
}

bool CComboBox::IsSorted() const
{
    return (m_ctlStyle & CBS_SORT) != 0;
}

QWidget* CComboBox::CreateInner(QWidget* container)
{
    m_combo = new PwComboWidget(container);
    m_combo->setEditable(HasEdit());
    // Without this Qt would add typed text to the list when Enter is pressed.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(12);
    // A template gives the height with the list dropped; the closed box keeps its own.
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return m_combo;
}

void CComboBox::OnSize(UINT type, int cx, int cy)
{
    CControlWnd::OnSize(type, cx, cy);
    QWidget* box = GetWidget();
    const int closed = m_combo ? m_combo->sizeHint().height() : 0;
    // Only a differing height is corrected, so a resize caused by this move finds the heights
    // equal and stops. A box set to 200 pixels with a size hint of 24 is moved once, to 24.
    if (box && closed > 0 && box->height() != closed)
        MoveWindow(box->x(), box->y(), box->width(), closed, TRUE);
}

void CComboBox::AdoptInner(CControlWnd& from)
{
    // The reference cast throws std::bad_cast for another kind of control, and does so before any
    // pointer has changed hands.
    auto& c = dynamic_cast<CComboBox&>(from);
    CControlWnd::AdoptInner(from);
    m_combo = c.m_combo;
    c.m_combo = nullptr;
}

void CComboBox::ConnectSignals()
{
    if (!m_combo)
        return;
    // The callback holds this control's address. After a takeover the new control runs this too
    // and replaces the callback, so the widget stops calling the old one.
    if (auto* w = dynamic_cast<PwComboWidget*>(m_combo))
        w->onPopup = [this](bool shown) { Notify(shown ? CBN_DROPDOWN : CBN_CLOSEUP); };
    // activated comes from the user's choice only, not from setCurrentIndex. The context object is
    // the watcher, so Watch must have run before.
    QObject::connect(m_combo, qOverload<int>(&QComboBox::activated), SignalContext(), [this](int) {
        Notify(CBN_SELCHANGE);
        Notify(CBN_SELENDOK);
    });
    if (m_combo->lineEdit()) {
        QObject::connect(m_combo->lineEdit(), &QLineEdit::textEdited, SignalContext(),
                         [this](const QString&) {
                             Notify(CBN_EDITUPDATE);
                             Notify(CBN_EDITCHANGE);
                         });
        Watch(m_combo->lineEdit());
    }
}

int CComboBox::AddString(LPCTSTR text)
{
    if (!m_combo)
        return CB_ERR;
    QString t = QString::fromUtf8(text ? text : "");
    const int at = IsSorted() ? SortedIndex(t) : m_combo->count();
    Silence s(m_silent);
    // Qt makes the first item put into an empty box current, which also overwrites the edit text.
    // Index and text are noted here so both can be put back. An existing choice needs no repair,
    // as Qt keeps the same item current when rows shift.
    QString keep = m_combo->lineEdit() ? m_combo->lineEdit()->text() : QString();
    int cur = m_combo->currentIndex();
    m_combo->insertItem(at, t);
    // Adding items never chooses one.
    if (cur < 0) {
        m_combo->setCurrentIndex(-1);
        if (m_combo->lineEdit())
            m_combo->lineEdit()->setText(keep);
    }
    return at;
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    if (!m_combo || index > m_combo->count())
        return CB_ERR;
    Silence s(m_silent);
    // A negative index appends, as does one equal to the count; a larger one was refused above.
    // The place is taken as given, even in a box with CBS_SORT.
    int at = index < 0 ? m_combo->count() : index;
    int cur = m_combo->currentIndex();
    QString keep = m_combo->lineEdit() ? m_combo->lineEdit()->text() : QString();
    m_combo->insertItem(at, QString::fromUtf8(text ? text : ""));
    if (cur < 0) {
        m_combo->setCurrentIndex(-1);
        if (m_combo->lineEdit())
            m_combo->lineEdit()->setText(keep);
    }
    return at;
}

int CComboBox::DeleteString(UINT index)
{
    if (!m_combo || static_cast<int>(index) >= m_combo->count())
        return CB_ERR;
    Silence s(m_silent);
    m_combo->removeItem(static_cast<int>(index));
    // The result is the number of items left: 2 after deleting from three, and 0 after deleting
    // the last.
    return m_combo->count();
}

void CComboBox::ResetContent()
{
    if (!m_combo)
        return;
    Silence s(m_silent);
    m_combo->clear();
    if (m_combo->lineEdit())
        m_combo->lineEdit()->clear();
}

int CComboBox::GetCount() const
{
    return m_combo ? m_combo->count() : 0;
}

QString CComboBox::ItemText(int index) const
{
    return m_combo->itemText(index);
}

int CComboBox::GetCurSel() const
{
    if (!m_combo)
        return CB_ERR;
    int i = m_combo->currentIndex();
    // With item 2 "Blue" current and "Blues" in the field, the answer is CB_ERR although Qt still
    // holds index 2.
    if (i >= 0 && m_combo->lineEdit() && m_combo->lineEdit()->text() != m_combo->itemText(i))
        return CB_ERR; // the text was edited away from the item
    return i < 0 ? CB_ERR : i;
}

int CComboBox::SetCurSel(int index)
{
    if (!m_combo)
        return CB_ERR;
    Silence s(m_silent);
    // An index outside the list clears the choice. CB_ERR is thus also the normal answer to
    // SetCurSel(-1).
    if (index < 0 || index >= m_combo->count()) {
        m_combo->setCurrentIndex(-1);
        if (m_combo->lineEdit())
            m_combo->lineEdit()->clear();
        return CB_ERR;
    }
    m_combo->setCurrentIndex(index);
    // The field must equal the item's text exactly, since GetCurSel answers CB_ERR for any
    // difference.
    if (m_combo->lineEdit())
        m_combo->lineEdit()->setText(m_combo->itemText(index));
    return index;
}

int CComboBox::GetLBText(int index, CString& text) const
{
    if (!m_combo || index < 0 || index >= m_combo->count()) {
        text.clear();
        return CB_ERR;
    }
    text = m_combo->itemText(index).toStdString();
    // The length counts UTF-8 bytes, not characters: "é" gives 2.
    return static_cast<int>(text.size());
}

int CComboBox::GetLBTextLen(int index) const
{
    CString t;
    return GetLBText(index, t);
}

int CComboBox::SelectString(int startAfter, LPCTSTR prefix)
{
    int i = FindString(startAfter, prefix);
    if (i == CB_ERR)
        return CB_ERR;
    return SetCurSel(i);
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    if (!m_combo || index < 0 || index >= m_combo->count())
        return CB_ERR;
    m_combo->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return CB_OKAY;
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    if (!m_combo || index < 0 || index >= m_combo->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    // An item that was never given data yields 0. The error value above has all bits set, so
    // storing that same number makes the two indistinguishable.
    return static_cast<DWORD_PTR>(m_combo->itemData(index).toULongLong());
}

BOOL CComboBox::LimitText(int chars)
{
    if (!m_combo || !m_combo->lineEdit())
        return FALSE;
    // Zero or less lifts the limit back to 32767, the line edit's default.
    m_combo->lineEdit()->setMaxLength(chars > 0 ? chars : 32767);
    return TRUE;
}

void CComboBox::ShowDropDown(BOOL show)
{
    if (!m_combo)
        return;
    if (show)
        m_combo->showPopup();
    else
        m_combo->hidePopup();
}

BOOL CComboBox::GetDroppedState() const
{
    return m_combo && m_combo->view() && m_combo->view()->isVisible() ? TRUE : FALSE;
}

void CComboBox::SetText(const std::string& text)
{
    if (!m_combo)
        return;
    if (m_combo->lineEdit()) {
        Silence s(m_silent);
        // The current index stays as it was, so GetCurSel reports CB_ERR afterwards unless the
        // text equals the current item's.
        m_combo->lineEdit()->setText(QString::fromStdString(text));
    }
    // A drop-down list has no text of its own.
}

std::string CComboBox::GetText() const
{
    if (!m_combo)
        return std::string();
    if (m_combo->lineEdit())
        return m_combo->lineEdit()->text().toStdString();
    return m_combo->currentIndex() >= 0 ? m_combo->currentText().toStdString() : std::string();
}
