// The ruler bar above the waveform area: a time edit box and the time scale,
// aligned pixel for pixel with the waveform pane; hosts the tabs of the time
// line and the markers, and the range drag that zooms.
#pragma once

#include <cstdint>

#include "display/TimeAxis.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogBar.h"
#include "resources/DisplayIds.h"

class IWaveAccessor;
class CWaveWindow;
class CWaveTimeLine;

namespace NWave {
// The ruler's time box; Enter is handled by the ruler.
class CTimeEditBox : public CEdit
{
};
} // namespace NWave

class CWaveRuler : public CDialogBar
{
  public:
    using Time = std::int32_t;
    enum
    {
        IDD = NWave::DisplayIds::IDD_RULER,
        IDC_TIME_EDIT = NWave::DisplayIds::IDC_RULER_TIME_EDIT,
        IDC_DEFAULT_BUTTON = NWave::DisplayIds::IDC_RULER_DEFAULT_BUTTON,
        IDC_STRIP = NWave::DisplayIds::IDC_RULER_STRIP
    };
    enum
    {
        IDR_RULER_MENU = NWave::DisplayIds::IDR_RULER_MENU,
        ID_RULER_PROPERTIES = NWave::DisplayIds::ID_RULER_PROPERTIES,
        ID_RULER_DELETE_MARKER = NWave::DisplayIds::ID_RULER_DELETE_MARKER
    };

    explicit CWaveRuler(IWaveAccessor* accessor = nullptr);
    ~CWaveRuler() override;

    void SetAccessor(IWaveAccessor* accessor) { m_accessor = accessor; }
    // Builds the bar from its template as a child of parent.
    BOOL CreateBar(CWnd* parent);

    void SetRulerPosition(int screenLeft, int width);
    void SetRange(Time start, Time end);
    void ShowTime(Time t);
    void Scroll(int dx);
    void Invalidate(bool all);
    void SetDivisor(Time d) { m_divisor = d > 0 ? d : 1; }
    Time GetDivisor() const { return m_divisor; }

    // Ruler x of a canvas x, and the time at a ruler x.
    int RulerXOfCanvasX(int x) const;
    Time TimeAtRulerX(int x) const;

    const CRect& GetBand() const { return m_band; }
    const CRect& GetStrip() const { return m_strip; }
    int GetBaseline() const { return m_baseline; }
    int GetPaneOffset() const { return m_paneOffset; }
    const NWave::STickStep& GetTickStep() const { return m_tick; }
    Time GetFirstTick() const { return m_firstTick; }
    int GetFirstTickX() const { return m_firstTickX; }
    NWave::CTimeEditBox* GetTimeEdit() { return &m_timeEdit; }

    // Draws the scale between ruler x0 and x1 (equal: the whole band).
    void DrawScale(CDC* dc, int x0, int x1);
    // Draws everything of the bar into dc (painting and rendering).
    void PaintBar(CDC* dc);
    // Enter in the time box.
    void OnTimeEnter();
    BOOL OnCommand(UINT id) override;
    void DialogKey(bool enter, CControlWnd* from) override;

    // Message handlers, public so tests drive them as input would.
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    void OnLButtonDblClk(UINT flags, CPoint p) override;
    void OnRButtonDown(UINT flags, CPoint p) override;
    void OnMouseMove(UINT flags, CPoint p) override;
    void OnCancelMode() override;

  private:
    void DrawMarkerTabs(CDC* dc, CWaveWindow* w);
    CWaveWindow* Window() const;
    void DrawRangeBand(CDC* dc, int x0, int x1);
    void LayoutTimeEdit();
    // Lays the bar out again from where the waveform pane is now on the
    // screen: a window manager moves the window after it was laid out.
    void FollowPanePosition();

    IWaveAccessor* m_accessor;
    CRect m_band;
    CRect m_strip;
    int m_paneOffset = 0;
    int m_baseline = 0;
    int m_pressX = -1;
    int m_pressY = -1;
    int m_lastX = -1;
    bool m_rangeDrag = false;
    NWave::STickStep m_tick;
    int m_firstTickX = 0;
    Time m_firstTick = 0;
    CWaveTimeLine* m_dragged = nullptr;
    // What the ruler's popup menu acts on while it is open.
    CWaveTimeLine* m_menuTarget = nullptr;
    Time m_dragFrom = 0;      // the dragged line's time at the press
    Time m_lineBefore = -1;   // the time line's time before a press moved it
    bool m_cancelled = false; // Escape ended the drag before the release
    Time m_divisor = 1;
    NWave::CTimeEditBox m_timeEdit;
    int m_rulerWidth = 1200;
    // Width of the widest label of the last scale drawn.
    int m_labelWidth = 0;
    int m_screenLeft = 0;
};
