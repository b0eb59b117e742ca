// The current-time line (red) and the time markers (blue): vertical lines over
// the waveform area with a tab in the ruler and an optional label. Drawn by
// inverting, so drawing again removes them.
#pragma once

#include <cstdint>
#include <string>

#include "nsimui/VisibleObj.h"
#include "platform/gfx/Colour.h"

class CDC;
class IWaveAccessor;
class CWaveWindow;
class CWaveRuler;

namespace NSim {
class CSprite;
}

// The tab glyph of a line, drawn centred on the line's ruler x.
class CWaveTimeTab
{
  public:
    CWaveTimeTab(IWaveAccessor* accessor = nullptr, NSim::CSprite* sprite = nullptr)
        : m_accessor(accessor), m_sprite(sprite)
    {
    }
    void SetSprite(NSim::CSprite* s) { m_sprite = s; }
    NSim::CSprite* GetSprite() const { return m_sprite; }
    // Draws at ruler x with its bottom at y when x lies within the strip
    // widened by 4 pixels.
    void Draw(CDC* dc, int rulerX, int y, int mode) const;

  private:
    IWaveAccessor* m_accessor;
    NSim::CSprite* m_sprite;
};

class CWaveTimeLine : public NSim::CVisibleObj
{
  public:
    using Time = std::int32_t;
    enum EDisplay
    {
        DisplayNone = 0,
        DisplayTime = 1,
        DisplayLabel = 2
    };

    explicit CWaveTimeLine(IWaveAccessor* accessor);
    ~CWaveTimeLine() override;

    void Redraw(CDC* dc) override;
    void DragDraw(CDC* dc, long dx, long dy) override;
    void DrawSelectMark(CDC*) override {}

    virtual void SetTime(Time t);
    // Inverting draw of the line; with the tab also the tab in the ruler.
    virtual void Draw(CDC* dc, bool removing, bool withTab);
    virtual COLORREF GetColour() const { return 0x0000FF; }
    virtual CPoint GetTabPosition() const;
    virtual void DrawTab(CDC* dc, int spriteMode);
    virtual Time GetTimeRef() const { return m_time; }
    virtual CRect GetTabRect(CDC* dc) const;
    virtual bool IsMarker() const { return false; }
    virtual bool EditProperties(CWaveWindow* window);

    Time GetTime() const { return m_time; }
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& s) { m_label = s; }
    int GetDisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int m) { m_displayMode = m; }
    std::string GetTabText() const;

    // Moves the line drawn at once in dc: remove, set, draw.
    void MoveTo(Time t, CDC* dc);
    void StartDrag();
    void DragTo(Time t);
    void EndDrag();
    bool IsDragging() const { return m_dragState == 3; }
    void SetVerticalExtent(int top, int bottom);
    // Recomputes x from the time after the scale changed.
    void Refit();
    // Ruler x of the line.
    int RulerX() const;

  protected:
    CWaveWindow* Window() const;
    CWaveRuler* Ruler() const;
    void DrawTabText(CDC* dc);
    // The tab's place in the ruler drawn again from the ruler's own picture
    // (an inverting draw cannot restore a label the opaque tab covered);
    // now: at once, else at the next paint.
    void RepaintTab(bool now);

    IWaveAccessor* m_accessor;
    Time m_time = 0;
    std::uint32_t m_reserved = 0;
    std::string m_label;
    int m_displayMode = DisplayNone;
    CWaveTimeTab m_tab;
    CRect m_dragRect;
};

class CWaveMainTimeLine : public CWaveTimeLine
{
  public:
    explicit CWaveMainTimeLine(IWaveAccessor* accessor);
    void SetTime(Time t) override;
    COLORREF GetColour() const override { return 0x0000FF; }
    CPoint GetTabPosition() const override;
    void DrawTab(CDC* dc, int spriteMode) override;
    virtual void Reserved() {}
};

class CWaveTimeMarker : public CWaveTimeLine
{
  public:
    explicit CWaveTimeMarker(IWaveAccessor* accessor, Time t = 0);
    void SetTime(Time t) override;
    COLORREF GetColour() const override { return 0xFF0000; }
    CPoint GetTabPosition() const override;
    void DrawTab(CDC* dc, int spriteMode) override;
    bool IsMarker() const override { return true; }
};
