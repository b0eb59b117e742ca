/*
 * Wraps a QScrollBar so that it behaves like a Win32 bar: the user's actions only report scroll
 * codes, and the position changes when the owner sets it. Qt's signals go through Action and
 * Report to the notify window, which answers by calling SetScrollPos or SetScrollInfo; these store
 * the state and call Sync to push it into the Qt widget. The m_syncing flag mutes the signal
 * handlers while this class moves the slider itself, which would otherwise look like input from
 * the user.
 */
#include "platform/wnd/ScrollBar.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

BOOL CScrollBar::CreateBar(bool vertical, const RECT& rect, CWnd* parent, UINT id, CWnd* notify)
{
    m_vertical = vertical;
    m_notify = notify ? notify : parent;
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    m_bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, GetWidget());
    auto* layout = new QVBoxLayout(GetWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    // Thumb drags arrive through sliderMoved, with the new position.
    QObject::connect(m_bar, &QScrollBar::actionTriggered, m_bar, [this](int a) {
        if (a != QAbstractSlider::SliderMove) {
            Action(a);
        } else if (!m_bar->isSliderDown() && !m_syncing && m_notify) {
            // The wheel over the bar: a jump of the thumb.
            m_trackPos = m_bar->sliderPosition();
            // Qt has already moved the slider, so put it back at the stored position; the owner
            // decides whether to accept the jump.
            m_syncing = true;
            m_bar->setSliderPosition(m_pos);
            m_syncing = false;
            Report(SB_THUMBTRACK, m_trackPos);
            Report(SB_ENDSCROLL, m_pos);
        }
    });
    QObject::connect(m_bar, &QScrollBar::sliderMoved, m_bar, [this](int v) {
        if (m_syncing)
            return;
        m_trackPos = v;
        Action(QAbstractSlider::SliderMove);
    });
    QObject::connect(m_bar, &QScrollBar::sliderReleased, m_bar, [this]() {
        if (m_syncing || !m_notify)
            return;
        // A drag ends here: the final thumb position, then the end of scrolling. Sync then puts
        // the thumb where the owner left m_pos, since it held off during the drag.
        Report(SB_THUMBPOSITION, m_trackPos);
        Report(SB_ENDSCROLL, m_pos);
        Sync();
    });
    Sync();
    return TRUE;
}

BOOL CScrollBar::CreateOwnBar(bool vertical, CWnd* owner)
{
    // Own bars are not children in the window tree: they are part of the
    // owner's frame, outside its client area.
    if (!CreateBar(vertical, RECT{0, 0, kScrollBarWidth, kScrollBarWidth}, nullptr, 0, owner))
        return FALSE;
    GetWidget()->setParent(owner->GetWidget());
    // Set after CreateBar, whose Sync therefore does not ask the owner for a new layout while the
    // bar is half made.
    m_own = true;
    m_shown = false;
    GetWidget()->hide();
    return TRUE;
}

void CScrollBar::Action(int a)
{
    if (m_syncing || !m_notify)
        return;
    UINT code;
    switch (a) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    // The owner moves the thumb; undo Qt's own move first.
    if (code != SB_THUMBTRACK) {
        m_syncing = true;
        m_bar->setSliderPosition(m_pos);
        m_syncing = false;
    }
    const int pos = code == SB_THUMBTRACK ? m_trackPos : m_pos;
    Report(code, pos);
    // A click is a whole scroll by itself, so its end follows at once; a drag gets its end from
    // sliderReleased. m_pos is read again because the owner may have moved it in the first call.
    if (code != SB_THUMBTRACK)
        Report(SB_ENDSCROLL, m_pos);
}

void CScrollBar::Report(UINT code, int pos)
{
    // Direct calls keep positions beyond 16 bits.
    if (m_own)
        m_notify->DispatchBarAction(m_vertical ? SB_VERT : SB_HORZ, code, pos);
    else if (m_vertical)
        m_notify->OnVScroll(code, static_cast<UINT>(pos), this);
    else
        m_notify->OnHScroll(code, static_cast<UINT>(pos), this);
}

void CScrollBar::Sync()
{
    // Before CreateBar there is no widget; the setters still store their values, and CreateBar's
    // own Sync applies them.
    if (!m_bar)
        return;
    m_syncing = true;
    const int page = static_cast<int>(m_page);
    // The last page must stay filled: for 0 to 99 with a page of 10, the furthest position is 99 -
    // 9 = 90. A page of 0 or 1 leaves the maximum as it is.
    const int maxPos = std::max(m_min, m_max - std::max(page - 1, 0));
    m_bar->setRange(m_min, maxPos);
    m_bar->setPageStep(std::max(page, 1));
    m_bar->setSingleStep(1);
    // While the thumb is held it stays under the mouse, whatever the owner sets.
    if (!m_bar->isSliderDown())
        m_bar->setValue(m_pos);
    // For 0 to 99, a page of 99 still scrolls but a page of 100 shows everything.
    const bool scrollable = m_max > m_min && (page == 0 || page <= m_max - m_min);
    m_bar->setEnabled(scrollable);
    if (!m_own && GetWidget())
        GetWidget()->setEnabled(scrollable);
    m_syncing = false;
    if (m_own && m_notify) {
        const bool shown = scrollable;
        if (shown != m_shown) {
            // Stored before HandleResize, so that a Sync reached from the new layout sees no
            // further change.
            m_shown = shown;
            m_notify->HandleResize();
        }
    }
}

int CScrollBar::SetScrollPos(int pos, BOOL)
{
    const int old = m_pos;
    m_pos = std::clamp(pos, m_min, std::max(m_min, GetScrollLimit()));
    Sync();
    return old;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL)
{
    m_min = minPos;
    m_max = maxPos;
    m_pos = std::clamp(m_pos, m_min, std::max(m_min, GetScrollLimit()));
    Sync();
}

void CScrollBar::GetScrollRange(LPINT minPos, LPINT maxPos) const
{
    if (minPos)
        *minPos = m_min;
    if (maxPos)
        *maxPos = m_max;
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL)
{
    if (!info)
        return FALSE;
    if (info->fMask & SIF_RANGE)
        m_min = info->nMin, m_max = info->nMax;
    if (info->fMask & SIF_PAGE)
        m_page = info->nPage;
    if (info->fMask & SIF_POS)
        m_pos = info->nPos;
    // Clamped after range and page are in, even without SIF_POS: at position 90 of 0 to 99, a page
    // growing from 10 to 30 pulls it back to 70.
    m_pos = std::clamp(m_pos, m_min, std::max(m_min, GetScrollLimit()));
    Sync();
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const
{
    if (!info)
        return FALSE;
    info->fMask = mask;
    if (mask & SIF_RANGE)
        info->nMin = m_min, info->nMax = m_max;
    if (mask & SIF_PAGE)
        info->nPage = m_page;
    if (mask & SIF_POS)
        info->nPos = m_pos;
    // The thumb's own position differs from m_pos only during a drag.
    if (mask & SIF_TRACKPOS)
        info->nTrackPos = (m_bar && m_bar->isSliderDown()) ? m_trackPos : m_pos;
    return TRUE;
}

int CScrollBar::GetScrollLimit() const
{
    const int page = static_cast<int>(m_page);
    return std::max(m_min, m_max - std::max(page - 1, 0));
}

void CScrollBar::ShowScrollBar(BOOL show)
{
    if (m_own) {
        // For an own bar this lasts until the next Sync, which sets m_shown again from range and
        // page.
        if (m_shown != (show != 0)) {
            m_shown = show != 0;
            if (m_notify)
                m_notify->HandleResize();
        }
        return;
    }
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CScrollBar::EnableScrollBar(UINT arrows)
{
    // Zero enables and any other value disables the whole bar, not single arrows; the next Sync
    // decides anew from the range.
    if (m_bar)
        m_bar->setEnabled(arrows == 0);
    return TRUE;
}
