// A set of text labels with a common font and look, a rubber box for adding
// labels and the attachment lines of anchored labels.
#pragma once

#include "nsimui/EditLabel.h"
#include "nsimui/VisibleObjSet.h"

class CView;

namespace NSim {

class CLabelSet : public CVisibleObjSet
{
  public:
    CLabelSet();
    ~CLabelSet() override;

    void RedrawAll(CDC* dc) override;
    // Removes labels whose text is empty or only blanks.
    void DeleteEmptyLabels();
    // Draws (inverting) the lines from every anchored label to its anchor.
    void InvertAttachmentLines(CDC* dc, bool selectedOnly);

    void SetParent(CView* view) { m_parent = view; }
    CView* GetParent() const { return m_parent; }
    void SetFont(CFont* f);
    CFont* GetFont() const { return m_font; }
    void SetBkColor(COLORREF c);
    void SetBkMode(int mode) { m_bkMode = mode; }
    void SetFramed(bool on);
    void SetMultiLine(bool on);

    // The rubber box that places a new label: the set holds the label from
    // the start to the finish. With an anchor, an inverted line runs from the
    // label's anchor to the box while it is drawn.
    void StartAddLabelBox(CDC* dc, const CPoint& p, CEditLabel* label, bool withAnchor);
    void DragAddLabelBox(CDC* dc, const CPoint& p);
    // Removes the rubber box, gives the label the box from the start to p
    // (not normalised) and adds it to the set; null when none was started.
    CEditLabel* FinishAddLabelBox(CDC* dc, const CPoint& p);
    // Removes the rubber box and deletes the label being placed.
    void CancelAddLabelBox(CDC* dc);
    bool IsAddingLabelBox() const { return m_adding; }

  protected:
    // The rubber box and its anchor line, inverted: drawing twice removes them.
    void InvertAddBox(CDC* dc) const;

    CView* m_parent = nullptr;
    CFont* m_font = nullptr;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = 1;
    bool m_framed = true;
    bool m_multiLine = true;
    bool m_adding = false;
    CEditLabel* m_addingLabel = nullptr;
    bool m_addingAnchor = false;
    CPoint m_boxStart;
    CPoint m_boxEnd;
};

} // namespace NSim
