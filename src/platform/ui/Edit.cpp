/*
 * Implements a text control over one of two Qt editors, chosen in CreateInner by ES_MULTILINE, so
 * that one of m_line and m_multi is set and the other stays null. The methods branch on those two
 * pointers; with neither set, they do nothing or return a default. Text crosses as UTF-8, and the
 * multi-line path turns CR LF into LF on the way in and back on the way out. Edits by the user and
 * by the program both arrive through textChanged, which sets the modified flag and then notifies.
 */
#include "platform/ui/Edit.h"

#include "platform/gfx/Colour.h"

#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QTextCursor>

namespace {
// Runs f on whichever editor the control has; both kinds share these calls.
template <class F> void onEditor(QLineEdit* line, QPlainTextEdit* multi, F f)
{
    // f is compiled for both editor types, which share no base class with these calls, so callers
    // pass generic lambdas. With neither editor present f is not run.
    if (line)
        f(line);
    else if (multi)
        f(multi);
}

// A read-only field shows the dialog's face, so that it is not taken for
// one that can be typed into.
template <class E> void setReadOnlyLook(E* e, bool readOnly)
{
    QPalette p = e->palette();
    // The editable colour comes from a fresh default palette, because the editor's own Base may
    // already hold the face colour from an earlier read-only call.
    p.setColor(QPalette::Base, readOnly ? p.color(QPalette::Window) : QPalette().color(QPalette::Base));
    // A disabled field still tells something (a generator's signal name):
    // grey text that can be read on the dialog's face.
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(GetRValue(grey), GetGValue(grey), GetBValue(grey)));
    e->setPalette(p);
    e->setReadOnly(readOnly);
}
} // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl(CtlKind::Edit, "", style, 0, rect, parent, id);
}

QWidget* CEdit::CreateInner(QWidget* container)
{
    if (m_ctlStyle & ES_MULTILINE) {
        m_multi = new QPlainTextEdit(container);
        // With ES_AUTOHSCROLL long lines run on and scroll sideways; without it they wrap at the
        // width of the widget.
        m_multi->setLineWrapMode((m_ctlStyle & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                               : QPlainTextEdit::WidgetWidth);
        setReadOnlyLook(m_multi, (m_ctlStyle & ES_READONLY) != 0);
        // Tab moves the focus to the next control, as in the rest of a dialog, and does not put a
        // tab into the text.
        m_multi->setTabChangesFocus(true);
        return m_multi;
    }
    m_line = new QLineEdit(container);
    setReadOnlyLook(m_line, (m_ctlStyle & ES_READONLY) != 0);
    if (m_ctlStyle & ES_PASSWORD)
        m_line->setEchoMode(QLineEdit::Password);
    // Digits only, as typed; the program may still set any text.
    if (m_ctlStyle & ES_NUMBER)
        m_line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_line));
    // ES_RIGHT is tested first, so it wins when both alignment bits are set.
    if (m_ctlStyle & ES_RIGHT)
        m_line->setAlignment(Qt::AlignRight);
    else if (m_ctlStyle & ES_CENTER)
        m_line->setAlignment(Qt::AlignHCenter);
    return m_line;
}

// Takes over the editor of another CEdit. The cast comes before anything is moved, so a control of
// another class throws std::bad_cast with both objects unchanged. The source's pointers are nulled
// at the end, leaving one object in charge of the widget.
void CEdit::AdoptInner(CControlWnd& from)
{
    auto& e = dynamic_cast<CEdit&>(from);
    CControlWnd::AdoptInner(from);
    m_line = e.m_line;
    m_multi = e.m_multi;
    m_limit = e.m_limit;
    e.m_line = nullptr;
    e.m_multi = nullptr;
}

void CEdit::ConnectSignals()
{
    auto changed = [this]() {
        // The flag is set before the notifications, so a handler that calls GetModify already sees
        // TRUE. SetText raises textChanged too: to fill a field and leave it unmodified, call
        // SetModify(FALSE) afterwards.
        m_modified = true;
        Notify(EN_UPDATE);
        Notify(EN_CHANGE);
    };
    if (m_line) {
        QObject::connect(m_line, &QLineEdit::textChanged, SignalContext(), changed);
    } else if (m_multi) {
        QObject::connect(m_multi, &QPlainTextEdit::textChanged, SignalContext(), changed);
    }
}

void CEdit::SetText(const std::string& text)
{
    QString t = QString::fromStdString(text);
    if (m_line)
        m_line->setText(t);
    else if (m_multi) {
        // The framework's multi-line text uses CR LF between lines.
        t.replace("\r\n", "\n");
        m_multi->setPlainText(t);
    }
}

std::string CEdit::GetText() const
{
    if (m_line)
        return m_line->text().toStdString();
    if (m_multi) {
        QString t = m_multi->toPlainText();
        // SetSel and GetSel count the editor's own one-character line breaks, not this CR LF. With
        // "a" and "b" on two lines, b is at position 2 there and at index 3 in this string.
        t.replace("\n", "\r\n");
        return t.toStdString();
    }
    return std::string();
}

void CEdit::SetSel(int start, int end, BOOL)
{
    if (m_line) {
        int len = static_cast<int>(m_line->text().size());
        if (start < 0) {
            m_line->deselect();
            return;
        }
        // A negative or too large end becomes the text length: with 5 characters, SetSel(2, -1)
        // gives end 5 and selects the 3 characters from position 2.
        if (end < 0 || end > len)
            end = len;
        start = std::min(start, len);
        m_line->setSelection(start, end - start);
    } else if (m_multi) {
        QTextCursor c = m_multi->textCursor();
        int len = static_cast<int>(m_multi->toPlainText().size());
        if (start < 0) {
            c.clearSelection();
        } else {
            if (end < 0 || end > len)
                end = len;
            // The first call sets the anchor and the second moves only the cursor, which leaves
            // the range between them selected.
            c.setPosition(std::min(start, len));
            c.setPosition(end, QTextCursor::KeepAnchor);
        }
        // textCursor() returned a copy, so the selection takes effect only when the cursor is set
        // back.
        m_multi->setTextCursor(c);
    }
}

void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (m_line) {
        if (m_line->hasSelectedText()) {
            start = m_line->selectionStart();
            end = m_line->selectionEnd();
        } else {
            // Without a selection both values are the cursor position, since QLineEdit reports -1
            // as its selection start then.
            start = end = m_line->cursorPosition();
        }
    } else if (m_multi) {
        QTextCursor c = m_multi->textCursor();
        start = c.selectionStart();
        end = c.selectionEnd();
    }
}

DWORD CEdit::GetSel() const
{
    int s = 0, e = 0;
    GetSel(s, e);
    // Start goes into the low word and end into the high word, so each position has to fit 16
    // bits.
    return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL)
{
    // A null text counts as empty, and inserting an empty text just removes the selection.
    QString t = QString::fromUtf8(text ? text : "");
    if (m_line)
        m_line->insert(t);
    else if (m_multi)
        m_multi->insertPlainText(t.replace("\r\n", "\n"));
}

void CEdit::LimitText(int chars)
{
    // Zero or less lifts the limit: GetLimitText then gives 0, and the line editor returns to
    // 32767, the default of QLineEdit.
    m_limit = chars > 0 ? static_cast<UINT>(chars) : 0;
    if (m_line)
        m_line->setMaxLength(chars > 0 ? chars : 32767);
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    onEditor(m_line, m_multi, [&](auto* e) { setReadOnlyLook(e, readOnly != 0); });
    return TRUE;
}

BOOL CEdit::IsReadOnly() const
{
    if (m_line)
        return m_line->isReadOnly();
    if (m_multi)
        return m_multi->isReadOnly();
    return FALSE;
}

int CEdit::GetLineCount() const
{
    // Blocks are the lines ended by a line break; one long line that wraps over three rows counts
    // as 1.
    return m_multi ? m_multi->document()->blockCount() : 1;
}

void CEdit::Clear()
{
    if (m_line)
        m_line->del();
    else if (m_multi)
        m_multi->textCursor().removeSelectedText();
}

void CEdit::Copy()
{
    onEditor(m_line, m_multi, [](auto* e) { e->copy(); });
}

void CEdit::Cut()
{
    onEditor(m_line, m_multi, [](auto* e) { e->cut(); });
}

void CEdit::Paste()
{
    onEditor(m_line, m_multi, [](auto* e) { e->paste(); });
}

BOOL CEdit::Undo()
{
    onEditor(m_line, m_multi, [](auto* e) { e->undo(); });
    return TRUE;
}
