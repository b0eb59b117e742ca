// The painter of one displayed signal: turns the signal's events into levels,
// slanted transitions, bus shapes with value text, filled regions and
// generator boxes; owns the name label and answers the row geometry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"

class CDC;
class CWaveWindow;
class CWaveSignalLabel;
class CWaveGroup;
class IWaveAccessor;

namespace NWave::Segment {
struct Params;
}

namespace NSim {
class CSignal;
class CStimGen;
} // namespace NSim

class CWaveSignal
{
  public:
    using Time = std::int32_t;
    using State = std::uint16_t;

    // State codes the painter relies on.
    static constexpr State kNoValue = 'N';
    static constexpr State kMerged = '!';
    static constexpr State kLabelState = '#';
    static constexpr State kGenFirst = 1000;
    static constexpr State kGenLast = 19999;
    static constexpr State kValueFirst = 20000;

    // Takes ownership of the signal.
    CWaveSignal(IWaveAccessor* accessor, const std::string& name, NSim::CSignal* signal);
    virtual ~CWaveSignal();
    virtual void SetName(const std::string& name);
    // After a rename: the group's generators that name the signal by its old
    // name follow it. True when any generator changed.
    bool UpdateGeneratorData(const std::string& oldName);
    // The generators of the sets around the signal take those sets' member
    // lists. The number of generators changed.
    int SyncSetGenerators();

    CWaveSignal(const CWaveSignal&) = delete;
    CWaveSignal& operator=(const CWaveSignal&) = delete;

    NSim::CSignal* GetSignal() const { return m_signal; }
    CWaveSignalLabel* GetLabel() const { return m_label; }
    IWaveAccessor* GetAccessor() const { return m_accessor; }

    // --- row geometry (window logical pixels) ------------------------------
    int GetHeight() const { return m_height; }
    void SetHeight(int h) { m_height = h; }
    int GetSlant() const { return m_slant; }
    // -1 chooses: buses the bus slant, read-only bits 0, other bits the wave slant.
    void SetSlant(int value);
    // Bit 0 starts a set block, bit 1 ends one. 0 clears all; others are OR-ed in.
    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t bits);

    CPoint GetLabelPos() const;
    void SetLabelPos(const CPoint& p);
    int GetLabelTop() const;
    // [top, bottom) of the row band: label top - 6 .. + height.
    void GetBand(int& top, int& bottom) const;
    // The wave itself: label top .. label top + wave height.
    void GetWaveExtent(int& top, int& bottom) const;
    int WaveHeight() const;

    // Next painter of the row chain (overlays), kept by the group.
    CWaveSignal* GetNext() const { return m_next; }
    void SetNext(CWaveSignal* p) { m_next = p; }

    // --- signal passthroughs -----------------------------------------------
    int GetRow() const;
    void SetRow(int row);
    std::string GetName() const;
    bool IsReadOnly() const;
    bool IsSelected() const;
    // Signal and label together.
    void Select(bool on);
    bool ToggleSelect();
    // A signal set, or a member of one.
    bool IsGrouped() const;
    COLORREF GetNameColour() const;

    // --- drawing -----------------------------------------------------------
    // Draws [t0, t1] (t0 == t1: the visible range) into the window's line
    // buffer; append 0 clears the buffer first and draws it at the end.
    void Draw(CWaveWindow* window, CDC* dc, Time t0, Time t1, int append = 0);
    // Paints [t0, t1] of the wave area white.
    void EraseRange(CWaveWindow* window, CDC* dc, Time t0, Time t1);
    // The value at the cursor for the value column, with the radix suffix
    // when asked.
    std::string GetValueText(bool showRadix) const;
    // A text as wide as the widest value the row can show in its radix (digits
    // of its width, a sign in decimal), for sizing the value column; empty
    // when the values are names or reals.
    std::string WidestValueText(bool showRadix) const;
    // Draws the value text beside the name label's baseline at x.
    void DrawValueText(CDC* dc, int x, bool showRadix);

    // --- event cursor passthroughs used by the tools ------------------------
    State GetState() const;
    std::string GetEventText() const;
    Time NextEvent();
    Time PrevEvent();
    Time SeekEvent(Time t);

    // --- edit operations (undo: record the edit in the group's history) -----
    int AddEvent(Time t, State state, bool undo);
    int AddEvent(Time t, const std::string& value, bool undo);
    int AddEventRange(Time t0, Time t1, State state, bool undo);
    int AddEventRange(Time t0, Time t1, const std::string& value, bool undo);
    int DeleteEventRange(Time t0, Time t1, bool undo);
    int UpdateEvent(Time t, State state, bool undo);
    int UpdateEvent(Time t, const std::string& value, bool undo);

    // Estimated characters of a value text for the signal's radix and width.
    static int EstimateTextChars(int radix, int width);

    // The drawing state shared by all painters so consecutive segments of a
    // row join (reset implicitly whenever drawing does not continue).
    static void ResetJoin();

  private:
    void DrawSegment(CWaveWindow* window, CDC* dc, Time start, Time end, State prev, State state, State next,
                     const std::string& text, bool busy);
    // An event variable: an arrow at every trigger over a base line, one
    // arrow a pixel where triggers are denser than that.
    void DrawTriggers(CWaveWindow* window, Time t0, Time t1);
    void DrawGeneratorVectors(CDC* dc, NSim::CStimGen* gen, CWaveWindow* window, const CRect& rc, Time start,
                              Time end, bool busy);
    void DrawGeneratorBody(CWaveWindow* window, const NWave::Segment::Params& p, State state, Time start,
                           Time end);
    int ShapeOf(State s, bool printing = false) const;
    CWaveGroup* Group() const;

    CWaveSignalLabel* m_label;
    int m_height;
    int m_slant = 0;
    std::uint32_t m_flags = 0;
    NSim::CSignal* m_signal;
    IWaveAccessor* m_accessor;
    CWaveSignal* m_next = nullptr;
};
