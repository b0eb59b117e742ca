// The delay arrows of a group (or a window's measurements): owns them, keeps
// their labels stacked, finds them under the pointer and moves their ends
// with the edges they are attached to.
#pragma once

#include <cstddef>

#include "document/WaveVisibleObj.h"
#include "platform/gfx/Colour.h"

class CWaveDelay;
class CWaveEdgeMark;
class CWaveSignal;

class CWavevDelaysContainer : public CWaveVisibleObjContainer
{
  public:
    explicit CWavevDelaysContainer(IWaveAccessor* accessor = nullptr) : m_accessor(accessor) {}

    void SetAccessor(IWaveAccessor* accessor) { m_accessor = accessor; }
    IWaveAccessor* Accessor() const { return m_accessor; }
    COLORREF ArrowColour() const { return m_arrowColour; }
    void SetArrowColour(COLORREF c) { m_arrowColour = c; }

    // Every delay with a copy pen of the arrow colour; highlights of the
    // selected ones unless told not to (printing, pictures).
    virtual void DrawAll(CDC* dc) { DrawAll(dc, true); }
    void DrawAll(CDC* dc, bool highlights);

    // Takes ownership: stacks the label and inserts it where the walk ended.
    void Insert(CWaveDelay* delay);
    void CopyFrom(const CWavevDelaysContainer& other);
    BOOL DeleteSelected();
    BOOL DeleteForSignal(const CWaveSignal* signal);
    CWaveDelay* HitTest(long time, long y) const;
    // Room the labels of the delays starting on this signal need below it.
    long LabelDepth(const CWaveSignal* signal) const;
    BOOL SelectAttachedTo(CDC* dc, const CWaveEdgeMark* mark);
    void MoveMarkedEnds(long delta);
    BOOL MoveEdge(const CWaveSignal* signal, long oldTime, long newTime);
    void DragStart(CDC* dc);
    void DragMove(CDC* dc, long delta);
    void DragStop(CDC* dc);
    void RelayoutAll();
    // Stacks one delay's label again among the others.
    void Restack(CWaveDelay* delay);
    // Drops every delay with an end on a painter the predicate rejects.
    template <class Keep> bool DeleteUnless(Keep keep);

    CWaveDelay* At(std::size_t i) const;
    // Erases the selected highlights (with a DC) and deselects every delay.
    void Deselect(CDC* dc);

  private:
    void DrawOutlines(CDC* dc, bool markedOnly);
    // The marked delays' areas and the window's repaint of them.
    void InvalidateMarked();

    IWaveAccessor* m_accessor;
    COLORREF m_arrowColour = 0xFF0000;
    // The marked delays' areas when a drag started (their arrows erased).
    CRect m_dragArea;
    bool m_haveDragArea = false;
};

#include "document/WaveDelay.h"

template <class Keep> bool CWavevDelaysContainer::DeleteUnless(Keep keep)
{
    bool any = false;
    for (std::size_t i = m_items.size(); i-- > 0;) {
        auto* d = static_cast<CWaveDelay*>(m_items[i]);
        if (keep(d->FirstSignal()) && (!d->SecondSignal() || keep(d->SecondSignal())))
            continue;
        delete d;
        m_items.erase(m_items.begin() + static_cast<long>(i));
        any = true;
    }
    return any;
}
