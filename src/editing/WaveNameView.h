// The names column: one signal name per row aligned with the waveform rows;
// selection by click, Shift+click, Ctrl+click and rubber band.
#pragma once

#include "nsimui/VisibleObjSet.h"
#include "platform/wnd/ScrollView.h"

class IWaveAccessor;
class CWaveGroup;
class CWaveSignal;

class CWaveNameView : public CScrollView
{
public:
    CWaveNameView();
    ~CWaveNameView() override;

    void SetAccessor(IWaveAccessor* accessor) { m_accessor = accessor; }
    IWaveAccessor* GetAccessor() const { return m_accessor; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    // Draws the names of the clip box into dc (printing: all selected rows).
    void DrawNames(CDC* dc, const CRect& clip, bool printing);
    // Widens the column to the longest name.
    void FitWidth();

    int GetAnchorRow() const { return m_anchorRow; }
    const CRect& GetRubberBand() const { return m_rubberBand; }

    // Message handlers, public so tests drive them as input would.
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    void OnMouseMove(UINT flags, CPoint p) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint p) override;

private:
    CWaveGroup* Group() const;
    void DrawRubberBand(CDC* dc);

    CRect m_rubberBand;
    NSim::CVisibleObjSet m_dragSet{false};
    IWaveAccessor* m_accessor = nullptr;
    bool m_initialised = false;
    int m_anchorRow = -1;
};
