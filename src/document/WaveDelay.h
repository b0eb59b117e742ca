// A delay arrow between two edges. Its ends are kept in time units (start =
// the first edge, duration = the signed time to the second); its vertical
// place comes from the rows of the two signals, and its label band is pushed
// down in 18-pixel steps below the labels it would overlap.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/WaveVisibleObj.h"

class CWaveSignal;
class CWavevDelaysContainer;

namespace NWave {

// Height of a delay's label band.
inline constexpr long kDelayBand = 18;

// What the label stacking looks at of another delay: its base top, its label
// offset and its ends in time units (left <= right).
struct SDelayLabel
{
    long top = 0;
    long offset = 0;
    long left = 0;
    long right = 0;
};

// The label offset for a delay whose arrow starts at `top` and spans
// [left, right], the others walked once in list order; insertAt is the index
// of the first one wholly below the band (others.size() when none is).
long StackDelayLabel(long top, long left, long right, const std::vector<SDelayLabel>& others,
                     std::size_t& insertAt);

} // namespace NWave

class CWaveDelay : public CWaveVisibleObj
{
  public:
    CWaveDelay(IWaveAccessor* accessor, long t1, CWaveSignal* first, long t2, CWaveSignal* second);

    // The arrow, its heads, connectors and (when copying) its label, with the
    // DC's pen, raster operation and text colour; the highlight when selected.
    void Draw(CDC* dc, BOOL flag) override;
    void GetBBox(CRect& r) const override;
    void GetInvalidRect(CRect& r) const override;
    BOOL EditProperties(CWaveWindow*) override { return TRUE; }
    // Deselecting also lets go of both ends.
    void Select(BOOL on) override;
    // The absolute duration as a time text.
    virtual std::string GetText() const;

    // Toggles the selection highlight (drawing it twice restores the picture).
    void DrawHighlight(CDC* dc) { CWaveVisibleObj::Draw(dc, FALSE); }
    // The vertical place from the two rows; with reset, the label offset
    // starts again from where a new delay's label goes.
    void ComputePlacement(bool resetOffset);

    long Top() const { return m_top; }
    long Height() const { return m_height; }
    void SetHeight(long h) { m_height = h; }
    long LabelOffset() const { return m_labelOffset; }
    void SetLabelOffset(long o) { m_labelOffset = o; }
    long LabelTop() const { return m_top + m_labelOffset; }
    long MinTime() const { return m_duration < 0 ? End() : m_start; }
    long MaxTime() const { return m_duration < 0 ? m_start : End(); }

    CWaveSignal* FirstSignal() const { return m_first; }
    CWaveSignal* SecondSignal() const { return m_second; }
    void SetFirstSignal(CWaveSignal* s) { m_first = s; }
    void SetSecondSignal(CWaveSignal* s) { m_second = s; }
    bool FirstMarked() const { return m_firstMarked; }
    bool SecondMarked() const { return m_secondMarked; }
    void MarkFirst(bool on) { m_firstMarked = on; }
    void MarkSecond(bool on) { m_secondMarked = on; }
    CWavevDelaysContainer* Container() const { return m_container; }
    void SetContainer(CWavevDelaysContainer* c) { m_container = c; }

  protected:
    // The y of the arrow line inside the label band.
    long ArrowY() const { return LabelTop() + NWave::kDelayBand - 3; }
    void DrawArrow(CDC* dc, const std::string& text);

  public:
    // Where the label text stands (empty without text or window).
    CRect TextRect() const;

    CWavevDelaysContainer* m_container = nullptr;
    long m_labelOffset = 0;
    CWaveSignal* m_first;
    CWaveSignal* m_second;
    bool m_firstMarked = false;
    bool m_secondMarked = false;
};
