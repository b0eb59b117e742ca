/*
 * Owns the time markers as raw pointers, held both in a vector and in the base object set, and
 * deletes them itself. Insertion appends and at most flags the vector as unsorted; the ordered
 * lookups go through Sorted(), which does the pending stable sort first. Even const lookups can
 * therefore reorder the vector. Code that changes a stored marker's time must call Sort() before
 * the next lookup.
 */
#include "display/WaveMarkerSet.h"

#include <algorithm>

#include "display/WaveTimeLine.h"

CWaveMarkerSet::CWaveMarkerSet(IWaveAccessor* accessor) : NSim::CVisibleObjSet(false), m_accessor(accessor) {}

CWaveMarkerSet::~CWaveMarkerSet()
{
    DeleteAll();
}

// Comparing with the last marker is enough, because the vector stays ordered until the flag is
// set: after 10 and 30, adding 20 sets it, another 30 does not.
void CWaveMarkerSet::InsertSorted(CWaveTimeMarker* m)
{
    if (!m)
        return;
    // Appended; an out-of-order one only marks the list for one stable sort
    // before the next use, so reading many markers stays linear.
    if (!m_markers.empty() && m_markers.back()->GetTime() > m->GetTime())
        m_unsorted = true;
    m_markers.push_back(m);
    Add(m);
}

bool CWaveMarkerSet::Remove(CWaveTimeMarker* m)
{
    // The pointer is compared, not followed, until it is found; both lists and m_current let go of
    // it before the delete.
    auto it = std::find(m_markers.begin(), m_markers.end(), m);
    if (it == m_markers.end())
        return false;
    m_markers.erase(it);
    NSim::CVisibleObjSet::Remove(m);
    if (m_current == m)
        m_current = nullptr;
    delete m;
    return true;
}

void CWaveMarkerSet::SetCurrent(CWaveTimeMarker* m)
{
    // Both tabs go back to the plain marker glyph; the glyph is shared.
    m_current = m;
}

CWaveTimeMarker* CWaveMarkerSet::Next(Time t)
{
    Sorted();
    // With markers at 10, 20 and 30, t = 20 gives 30 and t = 30 wraps to 10.
    for (CWaveTimeMarker* m : m_markers)
        if (m->GetTime() > t) {
            SetCurrent(m);
            return m;
        }
    if (m_markers.empty())
        return nullptr;
    SetCurrent(m_markers.front());
    return m_markers.front();
}

CWaveTimeMarker* CWaveMarkerSet::Previous(Time t)
{
    Sorted();
    for (auto it = m_markers.rbegin(); it != m_markers.rend(); ++it)
        if ((*it)->GetTime() < t) {
            SetCurrent(*it);
            return *it;
        }
    if (m_markers.empty())
        return nullptr;
    SetCurrent(m_markers.back());
    return m_markers.back();
}

CWaveTimeMarker* CWaveMarkerSet::FindInRange(Time t0, Time t1) const
{
    Sorted();
    for (CWaveTimeMarker* m : m_markers)
        if (m->GetTime() >= t0 && m->GetTime() <= t1)
            return m;
    return nullptr;
}

void CWaveMarkerSet::DrawAll(CDC* dc)
{
    Sorted();
    for (CWaveTimeMarker* m : m_markers)
        m->Draw(dc, false, false);
}

std::span<CWaveTimeMarker* const> CWaveMarkerSet::Between(Time t0, Time t1) const
{
    const std::vector<CWaveTimeMarker*>& all = Sorted();
    const auto b = std::lower_bound(all.begin(), all.end(), t0,
                                    [](const CWaveTimeMarker* m, Time t) { return m->GetTime() < t; });
    // Searching from b keeps the result empty when t1 lies before t0. The span points into
    // m_markers, so it must not outlive an insertion, removal or sort.
    const auto e =
        std::upper_bound(b, all.end(), t1, [](Time t, const CWaveTimeMarker* m) { return t < m->GetTime(); });
    return {all.data() + (b - all.begin()), static_cast<std::size_t>(e - b)};
}

void CWaveMarkerSet::SetExtentAll(int top, int bottom)
{
    for (CWaveTimeMarker* m : m_markers)
        m->SetVerticalExtent(top, bottom);
}

void CWaveMarkerSet::Sort()
{
    m_unsorted = true;
    Sorted();
}

const std::vector<CWaveTimeMarker*>& CWaveMarkerSet::Sorted() const
{
    if (m_unsorted) {
        std::stable_sort(
            m_markers.begin(), m_markers.end(),
            [](const CWaveTimeMarker* a, const CWaveTimeMarker* b) { return a->GetTime() < b->GetTime(); });
        m_unsorted = false;
    }
    return m_markers;
}

void CWaveMarkerSet::DeleteAll()
{
    for (CWaveTimeMarker* m : m_markers)
        delete m;
    m_markers.clear();
    m_unsorted = false;
    RemoveAll();
    m_current = nullptr;
}
