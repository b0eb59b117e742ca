// The group's persistent annotation objects as the document stores them:
// text annotations. They hold what the TOC records carry;
// drawing and editing them belongs to the waveform window's objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CWaveSignal;

struct SWaveAnnotation
{
    std::string text;
    std::int32_t time = 0; // left edge of the box
    long top = 0;          // y of the box
    long width = 0;
    long height = 0;
    std::int32_t anchorTime = 0;   // 0 = free annotation
    CWaveSignal* signal = nullptr; // attached row, or null
};

class CWaveLabelsContainer
{
  public:
    using Items = std::vector<std::unique_ptr<SWaveAnnotation>>;

    SWaveAnnotation* add(std::unique_ptr<SWaveAnnotation> a);
    void deleteAll() { m_items.clear(); }
    // Removes every annotation attached to the painter; returns how many.
    int removeAttachedTo(const CWaveSignal* painter);
    // Drops annotations whose text is empty.
    void deleteEmpty();
    // Deletes one annotation; false when it is not in the container.
    bool remove(const SWaveAnnotation* a);
    bool contains(const SWaveAnnotation* a) const;
    const Items& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }

  private:
    Items m_items;
};
