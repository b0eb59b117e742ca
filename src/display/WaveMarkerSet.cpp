#include "display/WaveMarkerSet.h"

#include <algorithm>

#include "display/WaveTimeLine.h"

CWaveMarkerSet::CWaveMarkerSet(IWaveAccessor* accessor) : NSim::CVisibleObjSet(false), m_accessor(accessor) {}

CWaveMarkerSet::~CWaveMarkerSet()
{
    DeleteAll();
}

void CWaveMarkerSet::InsertSorted(CWaveTimeMarker* m)
{
    if (!m)
        return;
    auto it = std::find_if(m_markers.begin(), m_markers.end(),
                           [m](const CWaveTimeMarker* o) { return o->GetTime() > m->GetTime(); });
    m_markers.insert(it, m);
    Add(m);
}

bool CWaveMarkerSet::Remove(CWaveTimeMarker* m)
{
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
    for (CWaveTimeMarker* m : m_markers)
        if (m->GetTime() >= t0 && m->GetTime() <= t1)
            return m;
    return nullptr;
}

void CWaveMarkerSet::DrawAll(CDC* dc)
{
    for (CWaveTimeMarker* m : m_markers)
        m->Draw(dc, false, false);
}

void CWaveMarkerSet::SetExtentAll(int top, int bottom)
{
    for (CWaveTimeMarker* m : m_markers)
        m->SetVerticalExtent(top, bottom);
}

void CWaveMarkerSet::Sort()
{
    std::stable_sort(
        m_markers.begin(), m_markers.end(),
        [](const CWaveTimeMarker* a, const CWaveTimeMarker* b) { return a->GetTime() < b->GetTime(); });
}

void CWaveMarkerSet::DeleteAll()
{
    for (CWaveTimeMarker* m : m_markers)
        delete m;
    m_markers.clear();
    RemoveAll();
    m_current = nullptr;
}
