/*
 * Maps int handles to bare object pointers, one table per kind of object; erasing an entry leaves
 * the object itself alive.
 */
#include "nsim/core/HandleMap.h"

namespace NSim {

CHandleMap g_groupMap;
CHandleMap g_signalMap;
CHandleMap g_dataMap;

int CHandleMap::Set(void* p)
{
    if (!p)
        return 0;
    // Registering a pointer twice must give one handle, so the search comes before m_next is used
    // up.
    if (const int h = Find(p))
        return h;
    const int h = m_next++;
    m_objects.emplace(h, p);
    return h;
}

void* CHandleMap::Retrieve(int handle) const
{
    auto it = m_objects.find(handle);
    return it == m_objects.end() ? nullptr : it->second;
}

// The map is keyed by handle, so finding a pointer takes a linear scan.
int CHandleMap::Find(const void* p) const
{
    if (!p)
        return 0;
    for (const auto& [h, q] : m_objects)
        if (q == p)
            return h;
    return 0;
}

void CHandleMap::Remove(int handle)
{
    m_objects.erase(handle);
}

void CHandleMap::RemovePointer(const void* p)
{
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        // erase already returns the following iterator; stepping again would skip an entry.
        if (it->second == p)
            it = m_objects.erase(it);
        else
            ++it;
    }
}

std::vector<int> CHandleMap::Handles() const
{
    std::vector<int> out;
    out.reserve(m_objects.size());
    for (const auto& [h, p] : m_objects)
        out.push_back(h);
    return out;
}

} // namespace NSim
