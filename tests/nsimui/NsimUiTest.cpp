// The drawing half of the data library on a real DC over an image.
#include <gtest/gtest.h>

#include <QImage>

#include "nsimui/DrawUtil.h"
#include "nsimui/EditLabel.h"
#include "nsimui/LabelSet.h"
#include "nsimui/QvLineBuffer.h"
#include "nsimui/Sprite.h"
#include "nsimui/VisibleObjSet.h"
#include "platform/gfx/DC.h"

namespace {

// A white image with a device context drawing into it, so results can be read back as pixels. The
// context keeps a pointer to the image; declared after it, it is destroyed first.
struct Canvas
{
    Canvas(int w = 64, int h = 48) : img(w, h, QImage::Format_RGB32)
    {
        img.fill(Qt::white);
        dc.AttachImage(&img);
    }
    // The mask drops the alpha byte. Pixels read as 0xRRGGBB, while colours given to the context
    // are 0x00BBGGRR.
    unsigned At(int x, int y) const { return img.pixel(x, y) & 0xFFFFFF; }
    QImage img;
    CDC dc;
};

} // namespace

TEST(LineBuffer, PolylinesAreSeparateAndDrawnInOneGo)
{
    NSim::CQvLineBuffer lb(16);
    lb.AddPoint(0, 10);
    lb.AddPoint(20, 10);
    lb.AddPoint(20, 10); // repeated points are dropped
    lb.NewLine();
    lb.AddPoint(30, 0);
    lb.AddPoint(30, 20);
    lb.AddRect(CRect(40, 5, 50, 15));
    // The rectangle starts a polyline of its own without a NewLine call.
    EXPECT_EQ(lb.LineCount(), 3u);
    // The dropped repeat leaves two points in the first line. The rectangle counts five because
    // its first corner is repeated to close it.
    EXPECT_EQ(lb.PointCount(), 2u + 2u + 5u);

    Canvas c;
    CPen pen(PS_SOLID, 1, 0);
    c.dc.SelectObject(&pen);
    lb.Draw(&c.dc);
    EXPECT_EQ(c.At(10, 10), 0u);
    EXPECT_EQ(c.At(30, 10), 0u);
    // No line joins the end of one polyline with the next one's start.
    EXPECT_EQ(c.At(25, 5), 0xFFFFFFu);
    EXPECT_EQ(c.At(40, 10), 0u);
    // Right and bottom of a CRect are exclusive, so the edges of (40, 5, 50, 15) lie on column 49
    // and row 14. The inside stays unfilled.
    EXPECT_EQ(c.At(49, 14), 0u);
    EXPECT_EQ(c.At(45, 10), 0xFFFFFFu);

    lb.Clear();
    EXPECT_TRUE(lb.Empty());
}

TEST(LineBuffer, ColourAndOffset)
{
    NSim::CQvLineBuffer lb;
    lb.AddLine(0, 5, 30, 5);
    Canvas c;
    lb.DrawColor(&c.dc, 0x0000FF, 0);
    EXPECT_EQ(c.At(10, 5), 0xFF0000u); // 0x00BBGGRR red is RGB ff0000
    CPen pen(PS_SOLID, 1, 0);
    c.dc.SelectObject(&pen);
    // The earlier draw did not empty the buffer, so the same line appears again, moved from row 5
    // to row 6 and in the selected pen.
    lb.Draw(&c.dc, CPoint(0, 1));
    EXPECT_EQ(c.At(10, 6), 0u);
}

TEST(DrawUtil, DragRectTwiceRestores)
{
    Canvas c;
    c.dc.FillSolidRect(10, 10, 20, 20, 0x00FF00);
    // A deep copy keeps the reference pixels apart from later drawing into the image.
    const QImage before = c.img.copy();
    // The rectangle is drawn by inverting pixels, so a second call with identical arguments
    // restores them. The green block proves this on a background that is not uniform.
    NSim::drawDragRect(&c.dc, CRect(5, 5, 40, 30), 1);
    EXPECT_NE(c.img, before);
    NSim::drawDragRect(&c.dc, CRect(5, 5, 40, 30), 1);
    EXPECT_EQ(c.img, before);
    // A one-pixel-wide rectangle (the drag line) inverts its column.
    NSim::drawDragRect(&c.dc, CRect(20, 0, 21, 48), 1);
    EXPECT_EQ(c.At(20, 2), 0u);
    NSim::drawDragRect(&c.dc, CRect(20, 0, 21, 48), 1);
    EXPECT_EQ(c.img, before);
}

TEST(Sprite, InvertModesCancelAndPaintIsOpaque)
{
    // The Make functions hand over ownership of the sprite, hence the unique_ptr.
    std::unique_ptr<NSim::CSprite> tab(NSim::CSprite::MakeTimeLineTab());
    EXPECT_EQ(tab->Width(), 9);
    EXPECT_EQ(tab->Height(), 8);
    std::unique_ptr<NSim::CSprite> marker(NSim::CSprite::MakeMarkerTab());
    EXPECT_EQ(marker->Width(), 9);
    EXPECT_EQ(marker->Height(), 13);

    Canvas c;
    const QImage before = c.img.copy();
    tab->Redraw(&c.dc, 10, 10, NSim::SpriteDraw);
    EXPECT_EQ(c.At(14, 11), 0xFF0000u) << "red inside the arrow on white";
    // Removing cancels the drawing only at the same position.
    tab->Redraw(&c.dc, 10, 10, NSim::SpriteRemove);
    EXPECT_EQ(c.img, before);
    // On grey, inverted pixels would not come out as pure blue, so this tells opaque painting from
    // the invert modes.
    c.dc.FillSolidRect(0, 0, 64, 48, 0x808080);
    marker->Redraw(&c.dc, 10, 10, NSim::SpritePaint);
    EXPECT_EQ(c.At(14, 12), 0x0000FFu) << "blue marker painted opaquely";
    EXPECT_EQ(c.At(10, 20), 0x808080u) << "transparent corner keeps the background";
}

TEST(VisibleObjSet, SelectionAndDragMoveSelectedBoxes)
{
    NSim::CVisibleObjSet set(true);
    auto* a = new NSim::CVisibleObj(CPoint(0, 0), 10, 10);
    auto* b = new NSim::CVisibleObj(CPoint(20, 0), 10, 10);
    set.Add(a);
    set.Add(b);
    EXPECT_EQ(set.FindObject(CPoint(25, 5)), b);
    EXPECT_EQ(set.FindObject(CPoint(15, 5)), nullptr);
    // The area covers only part of the second box, so touching is enough to select it.
    EXPECT_EQ(set.SelectArea(CRect(22, 2, 40, 4)), 1);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(set.GetSelectCount(), 1);

    Canvas c;
    const QImage before = c.img.copy();
    // The calls have an order: DragInit records the start point and arms the drag, DragStart
    // begins drawing outlines, Drag moves them, and DragStop removes them and moves the objects.
    set.DragInit(CPoint(25, 5));
    EXPECT_EQ(set.GetDragState(), NSim::QvDragArmed);
    set.DragStart(&c.dc);
    set.Drag(&c.dc, CPoint(30, 15));
    CRect inv;
    set.DragStop(&c.dc, CPoint(30, 15), &inv);
    EXPECT_EQ(c.img, before) << "outlines are removed at the end";
    CRect r;
    b->GetBBox(r);
    // The mouse went from (25, 5) to (30, 15), so the box moves by 5 and 10.
    EXPECT_EQ(r, CRect(25, 10, 35, 20));
    // The area to repaint is the union of the old box (20, 0, 30, 10) and the new one.
    EXPECT_EQ(inv, CRect(20, 0, 35, 20));
    a->GetBBox(r);
    EXPECT_EQ(r, CRect(0, 0, 10, 10)) << "unselected objects stay";
    set.Delete();
    EXPECT_EQ(set.Count(), 1u);
}

TEST(LabelSet, EmptyLabelsGoAndRubberBoxNormalises)
{
    NSim::CLabelSet set;
    set.Add(new NSim::CEditLabel("note", CRect(0, 0, 30, 12)));
    // A label holding only blanks counts as empty and has to go as well.
    set.Add(new NSim::CEditLabel("  ", CRect(0, 20, 30, 32)));
    set.DeleteEmptyLabels();
    ASSERT_EQ(set.Count(), 1u);
    Canvas c;
    const QImage before = c.img.copy();
    // The rubber box of a new label, with its anchor line: nothing is left
    // of either once the box is placed, and the label joins the set.
    auto* added = new NSim::CEditLabel();
    added->SetAnchor(CPoint(60, 50));
    set.StartAddLabelBox(&c.dc, CPoint(40, 30), added, true);
    set.DragAddLabelBox(&c.dc, CPoint(20, 15));
    EXPECT_NE(c.img, before);
    // The outline from the previous step has to be erased before the next is drawn, or the image
    // would not match at the end.
    set.DragAddLabelBox(&c.dc, CPoint(10, 5));
    EXPECT_EQ(set.FinishAddLabelBox(&c.dc, CPoint(10, 5)), added);
    EXPECT_EQ(c.img, before);
    EXPECT_FALSE(set.IsAddingLabelBox());
    ASSERT_EQ(set.Count(), 2u);
    CRect r;
    added->GetBBox(r);
    // The box was dragged up and to the left, so its corners may be stored swapped until they are
    // normalised.
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 5, 40, 30));
    // With no box being added, finishing again returns null and adds nothing.
    EXPECT_EQ(set.FinishAddLabelBox(&c.dc, CPoint(0, 0)), nullptr);
    // Remove only takes the label out of the set, so it has to be deleted here. With it gone, only
    // "note" is drawn below.
    set.Remove(added);
    delete added;
    // Drawing the label puts its text in the box.
    set.RedrawAll(&c.dc);
    // Counting dark pixels instead of comparing an image keeps the check independent of the font
    // in use.
    int dark = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x)
            dark += (c.At(x, y) & 0xFF) < 128;
    EXPECT_GT(dark, 5);
}
