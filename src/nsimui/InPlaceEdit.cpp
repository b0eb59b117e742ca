/*
 * Keeps at most one Qt edit box open over a view and turns the keys that end an edit into calls on
 * CEditLabel. Begin closes an open box, builds a line or text edit as a child of the view's
 * widget, places it and gives it the focus. End detaches the box from g_box, reads its text if
 * asked and disposes of it.
 */
#include "nsimui/InPlaceEdit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "nsimui/EditLabel.h"
#include "platform/wnd/ScrollView.h"

namespace NSim {
namespace InPlaceEdit {

namespace {

// Ends the edit on Enter (single line), Tab and Escape.
class KeyFilter : public QObject
{
  public:
    // Returning true swallows the key, so Tab neither types a character nor moves the focus by
    // itself. Enter in a multi-line box falls through and starts a new line.
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return QObject::eventFilter(obj, ev);
        auto* k = static_cast<QKeyEvent*>(ev);
        const bool single = qobject_cast<QLineEdit*>(obj) != nullptr;
        if (k->key() == Qt::Key_Escape) {
            CEditLabel::AbandonEdit();
            return true;
        }
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            const unsigned flags = (k->modifiers() & Qt::ShiftModifier) ? 1u : 0u;
            CEditLabel::FinishEdit(9, flags);
            return true;
        }
        if (single && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            CEditLabel::FinishEdit(13, 0);
            return true;
        }
        return QObject::eventFilter(obj, ev);
    }
};

// A line edit's frame, inner margins and caret beside its text.
constexpr int kLineSlack = 12;

// Turns null by itself if the parent widget destroys the box, so Active then reports false.
QPointer<QWidget> g_box;
KeyFilter* g_filter = nullptr;

std::string TextOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->text().toStdString();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText().toStdString();
    return {};
}

} // namespace

void Begin(CView* view, const CRect& box, const std::string& text, bool multiLine, CFont*,
           COLORREF background)
{
    // Text typed in a box that is still open is dropped here; a caller that wants it must call End
    // with a string first.
    End(nullptr);
    QWidget* parent = view ? view->GetWidget() : nullptr;
    if (!parent)
        return;
    if (!g_filter)
        g_filter = new KeyFilter;
    QWidget* w;
    if (multiLine) {
        auto* t = new QPlainTextEdit(parent);
        t->setPlainText(QString::fromStdString(text));
        w = t;
    } else {
        auto* l = new QLineEdit(parent);
        l->setText(QString::fromStdString(text));
        l->selectAll();
        w = l;
    }
    // Box in the view's logical pixels: move it by the scroll position.
    CRect r = box;
    if (auto* sv = dynamic_cast<CScrollView*>(view)) {
        const CPoint sp = sv->GetScrollPosition();
        r.OffsetRect(-sp.x, -sp.y);
    }
    w->setStyleSheet(QString("background: #%1%2%3; border: 1px solid black;")
                         .arg(GetRValue(background), 2, 16, QChar('0'))
                         .arg(GetGValue(background), 2, 16, QChar('0'))
                         .arg(GetBValue(background), 2, 16, QChar('0')));
    // Applies the style sheet now, so that the font metrics read below are those of the box as
    // shown.
    w->ensurePolished();
    // The label was measured in the view's font, the box shows its own: a
    // line is made wide enough that none of it scrolls out of sight.
    int width = std::max(r.Width() + 8, 40);
    // A box 30 wide gives max(38, 40) = 40; a text 90 wide then raises it to 90 + 12 = 102.
    if (!multiLine)
        width =
            std::max(width, w->fontMetrics().horizontalAdvance(QString::fromStdString(text)) + kLineSlack);
    w->setGeometry(r.left, r.top, width, std::max(r.Height() + 4, 18));
    w->installEventFilter(g_filter);
    w->show();
    w->setFocus();
    g_box = w;
}

void End(std::string* text)
{
    if (!g_box)
        return;
    QWidget* w = g_box;
    g_box = nullptr;
    if (text)
        *text = TextOf(w);
    w->hide();
    // End can be reached from a key event of this same widget, which must outlive its handler; Qt
    // deletes it later from the event loop.
    w->deleteLater();
}

bool Active()
{
    return !g_box.isNull();
}

void SetText(const std::string& text)
{
    if (auto* l = qobject_cast<QLineEdit*>(g_box.data()))
        l->setText(QString::fromStdString(text));
    else if (auto* t = qobject_cast<QPlainTextEdit*>(g_box.data()))
        t->setPlainText(QString::fromStdString(text));
}

} // namespace InPlaceEdit
} // namespace NSim
