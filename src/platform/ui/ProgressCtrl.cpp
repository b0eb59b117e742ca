/*
 * Keeps range, position and step in the object and mirrors range and position into a QProgressBar
 * once there is one, so they can be set before the control is created.
 */
#include "platform/ui/ProgressCtrl.h"

#include <QProgressBar>

#include <algorithm>

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl(CtlKind::Progress, "", style, 0, rect, parent, id);
}

QWidget* CProgressCtrl::CreateInner(QWidget* container)
{
    // The container is the Qt parent and deletes the bar.
    m_bar = new QProgressBar(container);
    m_bar->setTextVisible(false);
    m_bar->setRange(m_lower, m_upper);
    m_bar->setValue(m_pos);
    return m_bar;
}

void CProgressCtrl::AdoptInner(CControlWnd& from)
{
    // Throws std::bad_cast when the source is another kind of control.
    auto& p = dynamic_cast<CProgressCtrl&>(from);
    CControlWnd::AdoptInner(from);
    m_bar = p.m_bar;
    m_lower = p.m_lower;
    m_upper = p.m_upper;
    m_pos = p.m_pos;
    m_step = p.m_step;
    // The source lets go of the bar, so its later calls no longer touch it.
    p.m_bar = nullptr;
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // std::clamp needs ordered bounds and a range may come reversed: 100 to 0 with position 150
    // gives 100.
    m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
    if (m_bar) {
        m_bar->setRange(std::min(lower, upper), std::max(lower, upper));
        m_bar->setValue(m_pos);
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

int CProgressCtrl::SetPos(int pos)
{
    int old = m_pos;
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (m_bar)
        m_bar->setValue(m_pos);
    return old;
}

int CProgressCtrl::GetPos() const
{
    return m_pos;
}

int CProgressCtrl::OffsetPos(int delta)
{
    return SetPos(m_pos + delta);
}

int CProgressCtrl::SetStep(int step)
{
    int old = m_step;
    m_step = step;
    return old;
}

int CProgressCtrl::StepIt()
{
    // Stepping past the end wraps to the start, as the common control does.
    int next = m_pos + m_step;
    // With 0 to 100 and step 10, 90 reaches 100 and stays there, while 95 wraps to 0.
    if (next > std::max(m_lower, m_upper))
        next = std::min(m_lower, m_upper);
    return SetPos(next);
}
