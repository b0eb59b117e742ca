// The window's time markers, kept sorted by time, with a current marker.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "nsimui/VisibleObjSet.h"

class CDC;
class IWaveAccessor;
class CWaveTimeMarker;

class CWaveMarkerSet : public NSim::CVisibleObjSet
{
  public:
    using Time = std::int32_t;

    explicit CWaveMarkerSet(IWaveAccessor* accessor);
    ~CWaveMarkerSet() override;
    IWaveAccessor* accessor() const { return m_accessor; }

    // Before the first marker with a greater time (equal times keep insertion order).
    void InsertSorted(CWaveTimeMarker* m);
    // Removes and deletes; false when it is not in the set.
    bool Remove(CWaveTimeMarker* m);
    CWaveTimeMarker* GetCurrent() const { return m_current; }
    void SetCurrent(CWaveTimeMarker* m);
    // First marker after t, wrapping to the first; becomes current.
    CWaveTimeMarker* Next(Time t);
    // Last marker before t, wrapping to the last; becomes current.
    CWaveTimeMarker* Previous(Time t);
    CWaveTimeMarker* FindInRange(Time t0, Time t1) const;
    void DrawAll(CDC* dc);
    // The markers from t0 to t1 (both included), in time order.
    std::span<CWaveTimeMarker* const> Between(Time t0, Time t1) const;
    void SetExtentAll(int top, int bottom);
    void Sort();
    void DeleteAll();

    std::size_t Size() const { return m_markers.size(); }
    CWaveTimeMarker* At(std::size_t i) const { return Sorted()[i]; }
    const std::vector<CWaveTimeMarker*>& Markers() const { return Sorted(); }

  private:
    const std::vector<CWaveTimeMarker*>& Sorted() const;

    IWaveAccessor* m_accessor;
    mutable std::vector<CWaveTimeMarker*> m_markers;
    mutable bool m_unsorted = false;
    CWaveTimeMarker* m_current = nullptr;
};
