#include "document/WaveAnnotations.h"

#include <algorithm>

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
