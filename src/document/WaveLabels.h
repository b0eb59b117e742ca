// The group's text annotations: labels with a pixel box that keep their
// place in time, re-placed from it whenever they are drawn, so zooming and
// scrolling move them with the waveform. Declared here so that the group owns
// them; the drawing and editing bodies are in editing/ (WaveLabel.cpp,
// WaveLabelsContainer.cpp).
#pragma once

#include <string>

#include "nsimui/LabelSet.h"

class CView;
class CWaveEdgeMark;
class CWaveEdgeContainer;
class CWaveSignal;
class IWaveAccessor;

class CWaveLabel : public NSim::CEditLabel
{
  public:
    explicit CWaveLabel(IWaveAccessor* accessor);
    CWaveLabel(IWaveAccessor* accessor, const std::string& text, long time, const CRect& rect);

    // Re-placed from the time, then drawn with its attachment line.
    void Redraw(CDC* dc) override;
    void DrawSelectMark(CDC* dc) override;
    // The typed text is in: the document is modified, the box re-placed and
    // the change recorded for undo.
    void OnEditDone(unsigned nChar, unsigned nFlags) override;
    // Escape on a label just placed takes it away again.
    void OnEditCancel() override;

    // Moves the box so that its left edge is at the time's pixel, the anchor
    // to the anchor time's pixel (0 without an anchor time).
    void Replace();
    void SetPlace(long time, long top, long width, long height);
    // Starts typing the text in place over the window. fresh: the label was
    // just placed (recorded for undo with its text; dropped when left empty);
    // fit: the box takes the size of the text when the edit ends.
    void StartEdit(CView* window, CDC* dc, bool fresh = false, bool fit = false);

    IWaveAccessor* Accessor() const { return m_accessor; }
    long Top() const { return m_pos.y; }
    long BoxWidth() const { return m_width; }
    long BoxHeight() const { return m_height; }

    long time = 0;
    long anchorTime = 0; // 0: no anchor
    CWaveSignal* signal = nullptr;

  protected:
    IWaveAccessor* m_accessor;

  private:
    std::string m_textBefore; // the text when the edit began
    bool m_fitOnEdit = false;
    bool m_fresh = false; // placed by the annotation tool, not yet typed into

    friend class CWaveLabelsContainer;
};

class CWaveLabelsContainer : public NSim::CLabelSet
{
  public:
    explicit CWaveLabelsContainer(IWaveAccessor* accessor);

    // Inverts the attachment lines of the selected labels, then drags.
    void DragStart(CDC* dc) override;
    // The annotations' colours and look, then every label.
    void RedrawAll(CDC* dc) override;

    void DragInitAt(long time, long y);
    void DragTo(CDC* dc, long time, long y);
    // A press that never moved only ends the drag; a drag moves the selected
    // boxes and turns them back into times.
    void DragStopAt(CDC* dc, long time, long y, CRect* invalid);
    // FALSE: times of the selected labels from their boxes; TRUE: every box
    // from its time, anchors of attached labels on their rows' middles.
    void Reposition(BOOL all);
    void CopyFrom(const CWaveLabelsContainer& other);
    void DeleteSelected(CDC* dc);
    void DeleteForSignal(CWaveSignal* signal);
    BOOL MoveAnchoredBy(long dt);
    // Selects exactly the labels attached to an edge inside the mark (both
    // ends included).
    BOOL SelectAttachedTo(CWaveEdgeMark* mark);
    // The same for every mark of the container together.
    BOOL SelectAttachedTo(const CWaveEdgeContainer& marks);

    // A new label with the set's look at the end of the list.
    CWaveLabel* AddLabel(CWaveLabel* label);
    // The annotations' font, frame and fill.
    void ApplyLook(CWaveLabel* label) const;
    // The label under a logical point, the one drawn last first, with the
    // boxes re-placed for the current scale.
    CWaveLabel* FindLabel(const CPoint& p);
    CWaveLabel* Label(std::size_t i) const { return static_cast<CWaveLabel*>(m_objects[i]); }
    bool Contains(const CWaveLabel* label) const;
    IWaveAccessor* Accessor() const { return m_accessor; }

  private:
    // The label's box joined with its anchor, grown by 4 pixels.
    static CRect AreaOf(const CWaveLabel* label);
    void InvalidateArea(const CRect& logical) const;

    IWaveAccessor* m_accessor;

    friend class CWaveLabel;
};
