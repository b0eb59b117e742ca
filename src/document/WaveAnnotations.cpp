/*
 * Owns the annotations and hands out plain pointers to them, which stay valid while the list grows
 * and end when the annotation is removed.
 */
#include "document/WaveAnnotations.h"

#include <algorithm>

SWaveAnnotation* CWaveLabelsContainer::add(std::unique_ptr<SWaveAnnotation> a)
{
    m_items.push_back(std::move(a));
    return m_items.back().get();
}

int CWaveLabelsContainer::removeAttachedTo(const CWaveSignal* painter)
{
    // Free annotations have a null signal, so a null painter removes all of those.
    auto n = std::erase_if(m_items, [painter](const auto& a) { return a->signal == painter; });
    return static_cast<int>(n);
}

void CWaveLabelsContainer::deleteEmpty()
{
    std::erase_if(m_items, [](const auto& a) { return a->text.empty(); });
}

bool CWaveLabelsContainer::remove(const SWaveAnnotation* a)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->get() == a) {
            m_items.erase(it);
            return true;
        }
    return false;
}

bool CWaveLabelsContainer::contains(const SWaveAnnotation* a) const
{
    for (const auto& item : m_items)
        if (item.get() == a)
            return true;
    return false;
}
