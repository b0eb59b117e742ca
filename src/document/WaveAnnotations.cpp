#include "document/WaveAnnotations.h"

#include <algorithm>

SWaveAnnotation* CWaveLabelsContainer::add(std::unique_ptr<SWaveAnnotation> a)
{
    m_items.push_back(std::move(a));
    return m_items.back().get();
}

int CWaveLabelsContainer::removeAttachedTo(const CWaveSignal* painter)
{
    auto n = std::erase_if(m_items, [painter](const auto& a) { return a->signal == painter; });
    return static_cast<int>(n);
}

void CWaveLabelsContainer::deleteEmpty()
{
    std::erase_if(m_items, [](const auto& a) { return a->text.empty(); });
}

SWaveDelay* CWavevDelaysContainer::add(std::unique_ptr<SWaveDelay> d)
{
    m_items.push_back(std::move(d));
    return m_items.back().get();
}

int CWavevDelaysContainer::removeAttachedTo(const CWaveSignal* painter)
{
    auto n = std::erase_if(m_items,
                           [painter](const auto& d) { return d->first == painter || d->second == painter; });
    return static_cast<int>(n);
}

int CWavevDelaysContainer::extraHeightFor(const CWaveSignal*) const
{
    // Arrows are drawn inside the row band until they learn to stack.
    return 0;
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
