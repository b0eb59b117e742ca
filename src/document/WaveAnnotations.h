// The group's delay arrows as the document stores them: they hold what the
// TOC records carry; drawing and editing them belongs to the waveform
// window's objects. (Text annotations are labels: document/WaveLabels.h.)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CWaveSignal;

struct SWaveDelay
{
    std::int32_t startTime = 0;
    CWaveSignal* first = nullptr;
    std::int32_t endTime = 0;
    CWaveSignal* second = nullptr;
    long number = 0;
    std::string comment;
    int displayMode = 0; // 2 when it shows its comment
};

class CWavevDelaysContainer
{
  public:
    using Items = std::vector<std::unique_ptr<SWaveDelay>>;

    SWaveDelay* add(std::unique_ptr<SWaveDelay> d);
    void deleteAll() { m_items.clear(); }
    int removeAttachedTo(const CWaveSignal* painter);
    // Extra row height the arrows that start or end on this painter need.
    int extraHeightFor(const CWaveSignal* painter) const;
    const Items& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }

  private:
    Items m_items;
};
