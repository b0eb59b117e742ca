/*
 * Wraps Qt's push button, check box, radio button and group box in one control class. CreateInner
 * picks the widget by kind and stores it in m_button or, for a group box, m_group; the other
 * methods test these pointers to see what applies. User clicks come in through the signal joined
 * in ConnectSignals and go out as BN_CLICKED.
 */
#include "platform/ui/Button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

BOOL CButton::Create(LPCTSTR text, CtlKind kind, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl(kind, text ? text : "", 0, 0, rect, parent, id);
}

QWidget* CButton::CreateInner(QWidget* container)
{
    switch (m_kind) {
    case CtlKind::CheckBox:
        m_button = new QCheckBox(container);
        break;
    case CtlKind::RadioButton: {
        auto* r = new QRadioButton(container);
        // Each radio lives in its own window, so the group is kept by the host.
        r->setAutoExclusive(false);
        m_button = r;
        break;
    }
    case CtlKind::GroupBox:
        m_group = new QGroupBox(container);
        return m_group;
    default: {
        auto* p = new QPushButton(container);
        // Otherwise Qt could make any focused button in a dialog the default one.
        p->setAutoDefault(false);
        p->setDefault(m_kind == CtlKind::DefPushButton);
        m_button = p;
        break;
    }
    }
    return m_button;
}

void CButton::AdoptInner(CControlWnd& from)
{
    // The reference cast throws if the source isn't a CButton, before anything has been moved.
    auto& b = dynamic_cast<CButton&>(from);
    CControlWnd::AdoptInner(from);
    m_button = b.m_button;
    m_group = b.m_group;
    // Cleared so that only one control goes on using the widget.
    b.m_button = nullptr;
    b.m_group = nullptr;
}

void CButton::ConnectSignals()
{
    if (!m_button)
        return;
    QObject::connect(m_button, &QAbstractButton::clicked, SignalContext(), [this]() {
        // Without auto-exclusion Qt toggles a radio on each click, so the check is settled here
        // before the notification goes out.
        if (m_kind == CtlKind::RadioButton) {
            if (CControlHost* h = Host())
                h->RadioClicked(this);
            else
                SetCheck(BST_CHECKED);
        }
        Notify(BN_CLICKED);
    });
}

void CButton::SetText(const std::string& text)
{
    QString t = QString::fromStdString(text);
    if (m_button)
        m_button->setText(t);
    else if (m_group)
        m_group->setTitle(t);
}

std::string CButton::GetText() const
{
    if (m_button)
        return m_button->text().toStdString();
    if (m_group)
        return m_group->title().toStdString();
    return std::string();
}

void CButton::SetCheck(int check)
{
    if (!m_button)
        return;
    if (auto* c = qobject_cast<QCheckBox*>(m_button)) {
        if (check == BST_INDETERMINATE)
            c->setTristate(true);
        c->setCheckState(check == BST_CHECKED         ? Qt::Checked
                         : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
        return;
    }
    // Plain push buttons aren't checkable and ignore the request.
    if (m_button->isCheckable())
        m_button->setChecked(check == BST_CHECKED);
}

int CButton::GetCheck() const
{
    if (!m_button)
        return BST_UNCHECKED;
    if (auto* c = qobject_cast<QCheckBox*>(m_button))
        return c->checkState() == Qt::Checked            ? BST_CHECKED
               : c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                         : BST_UNCHECKED;
    return m_button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::Click()
{
    // Going through Qt's click() takes the same signal path as a mouse click, including the
    // notification.
    if (m_button && m_button->isEnabled() && GetWidget() && GetWidget()->isEnabled())
        m_button->click();
}

bool CButton::IsDefault() const
{
    // The cast gives null for other kinds and for a null m_button, so those report false.
    auto* p = qobject_cast<QPushButton*>(m_button);
    return p && p->isDefault();
}

void CButton::SetDefault(bool on)
{
    if (auto* p = qobject_cast<QPushButton*>(m_button))
        p->setDefault(on);
}
