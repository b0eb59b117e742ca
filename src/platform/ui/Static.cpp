/*
 * Shows static text in a QLabel while m_text keeps the caller's string unchanged. Create turns the
 * style bits into a control kind, CreateInner builds the label from kind and style, and SetText
 * fills it.
 */
#include "platform/ui/Static.h"

#include <QLabel>

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    CtlKind kind = (style & SS_RIGHT)    ? CtlKind::RText
                   : (style & SS_CENTER) ? CtlKind::CText
                                         : CtlKind::LText;
    return CreateControl(kind, text ? text : "", style, 0, rect, parent, id);
}

QWidget* CStatic::CreateInner(QWidget* container)
{
    m_label = new QLabel(container);
    Qt::Alignment a = Qt::AlignTop;
    if (m_kind == CtlKind::RText || (m_ctlStyle & SS_RIGHT))
        a |= Qt::AlignRight;
    else if (m_kind == CtlKind::CText || (m_ctlStyle & SS_CENTER))
        a |= Qt::AlignHCenter;
    else
        a |= Qt::AlignLeft;
    m_label->setAlignment(a);
    m_label->setWordWrap(true);
    if (m_ctlStyle & SS_SUNKEN)
        m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label->setTextFormat(Qt::PlainText);
    return m_label;
}

void CStatic::AdoptInner(CControlWnd& from)
{
    // A source of another class makes this cast throw before anything has moved.
    auto& s = dynamic_cast<CStatic&>(from);
    CControlWnd::AdoptInner(from);
    m_label = s.m_label;
    // The source gives up its pointer, so its later SetText calls change only its own m_text.
    s.m_label = nullptr;
}

namespace {
// "&Name" shows as "Name" with a mnemonic; "&&" is one ampersand.
QString withoutMnemonic(const std::string& text)
{
    QString out;
    QString t = QString::fromStdString(text);
    for (int i = 0; i < t.size(); ++i) {
        // A single ampersand is dropped, even at the end: "A&&B &C" becomes "A&B C".
        if (t[i] == '&') {
            if (i + 1 < t.size() && t[i + 1] == '&')
                out += t[++i];
            continue;
        }
        out += t[i];
    }
    return out;
}
} // namespace

void CStatic::SetText(const std::string& text)
{
    // Stored before the label check, so GetText returns the ampersands too and works without a
    // label.
    m_text = text;
    if (m_label)
        m_label->setText((m_ctlStyle & SS_NOPREFIX) ? QString::fromStdString(text) : withoutMnemonic(text));
}

std::string CStatic::GetText() const
{
    return m_text;
}
