// A text label with a pixel box that can be edited in place.
#pragma once

#include <string>

#include "nsimui/VisibleObj.h"
#include "platform/gfx/Colour.h"

class CDC;
class CFont;
class CView;
class CWnd;

namespace NSim {

class CEditLabel : public CVisibleObj
{
  public:
    CEditLabel();
    CEditLabel(const std::string& text, const CRect& box);
    ~CEditLabel() override;

    void Redraw(CDC* dc) override;
    void DrawSelectMark(CDC* dc) override;
    // End-of-edit hook: the typed text has been stored already.
    virtual void OnEditDone(unsigned nChar, unsigned nFlags);
    virtual void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    // The user abandoned the edit (Escape): the text stays as it was.
    virtual void OnEditCancel() {}
    virtual void SetBkColor(COLORREF c) { m_bkColor = c; }
    virtual void SetFramed(bool on) { m_framed = on; }
    virtual void SetMultiLine(bool on) { m_multiLine = on; }
    virtual bool IsMultiLine() const { return m_multiLine; }

    const std::string& GetText() const { return m_text; }
    // Sets the text; with a DC the box is sized to the text.
    void SetText(const std::string& text, CDC* dc = nullptr);
    // Sizes the box to the text in the label's font.
    void FitToText(CDC* dc);
    CFont* GetFont() const { return m_font; }
    void SetFont(CFont* f) { m_font = f; }
    COLORREF GetBkColor() const { return m_bkColor; }
    void SetTextColor(COLORREF c) { m_textColor = c; }
    // Transparent labels draw no background.
    void SetTransparent(bool on) { m_transparent = on; }

    CPoint GetAnchor() const { return m_anchor; }
    void SetAnchor(const CPoint& p)
    {
        m_anchor = p;
        m_hasAnchor = true;
    }
    void MoveAnchor(long dx, long dy)
    {
        m_anchor.x += dx;
        m_anchor.y += dy;
    }
    bool HasAnchor() const { return m_hasAnchor; }
    void ClearAnchor() { m_hasAnchor = false; }

    // Starts editing this label in an edit box over the view at its box.
    void Edit(CView* view, CDC* dc, const CPoint& p);

    static bool IsEditActive();
    static CEditLabel* ActiveLabel();
    // Ends the active edit (storing the text) and calls its OnEditDone.
    static void FinishEdit(unsigned nChar, unsigned nFlags);
    // Ends the active edit without storing the text.
    static void CancelEdit();
    // The same at the user's request (Escape); the label hears of it.
    static void AbandonEdit();
    static COLORREF GetEditBkColor();
    static void InitDefaults();

  protected:
    std::string m_text;
    CFont* m_font = nullptr;
    COLORREF m_bkColor = 0xFFFFFF;
    COLORREF m_textColor = 0;
    bool m_framed = false;
    bool m_multiLine = true;
    bool m_transparent = true;
    CPoint m_anchor;
    bool m_hasAnchor = false;
};

// Prepares the shared in-place edit box with the font for annotations.
void initEditBox(CFont* font);
void DeleteEditBox();

} // namespace NSim
