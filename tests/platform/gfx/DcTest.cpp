// Drawing semantics that the editor relies on: inverting twice restores,
// brush patterns follow the brush origin, mappings scale as set.
#include "platform/gfx/DC.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// A memory DC over a bitmap filled with a busy, non-uniform picture, so that
// inverting operations have something to get wrong.
struct Canvas
{
    CDC dc;
    CBitmap bmp;
    // The bitmap is selected into the DC first and then filled through its image, past the DC, so
    // no pen, mapping or raster operation shapes the picture. Pixel (20, 5), for example, gets red
    // 80, green 25 and blue 100.
    explicit Canvas(int w = 64, int h = 48)
    {
        dc.CreateCompatibleDC(nullptr);
        bmp.CreateCompatibleBitmap(&dc, w, h);
        dc.SelectObject(&bmp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bmp.Image().setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
    }
    // copy() makes a deep copy, so a snapshot keeps its pixels while drawing goes on in the
    // bitmap.
    QImage Snapshot() const { return bmp.Image().copy(); }
    // Goes through GetPixel, so x and y are logical and follow the DC's current mapping; Device()
    // below reads the bitmap itself and takes physical pixels.
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    COLORREF Device(int x, int y) const
    {
        const QRgb p = bmp.Image().pixel(x, y);
        // QImage keeps red in the high colour byte and COLORREF in the low one, so the channels
        // are taken apart and packed again to compare with RGB().
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
};

// Counts the pixels that differ. The loops run over the size of a, so b must be at least as large.
int DiffCount(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(DcRasterOps, DrawingTwiceRestoresThePicture)
{
    // The fifth point repeats the first, so Polyline with 5 points draws a closed outline; Polygon
    // closes the figure itself and gets 4.
    const POINT poly[] = {{3, 3}, {40, 10}, {20, 40}, {3, 30}, {3, 3}};
    struct Case
    {
        const char* name;
        int rop;
        int penWidth;
        void (*draw)(CDC&, const POINT*);
    };
    const Case cases[] = {
        {"lines not", R2_NOT, 1,
         [](CDC& dc, const POINT*) {
             // The three lines return to their start. As a line leaves out its last point, the
             // corners are inverted once per pass like the rest of the outline.
             dc.MoveTo(2, 2);
             dc.LineTo(60, 30);
             dc.LineTo(10, 44);
             dc.LineTo(2, 2);
         }},
        {"lines notxor", R2_NOTXORPEN, 1,
         [](CDC& dc, const POINT*) {
             dc.MoveTo(50, 2);
             dc.LineTo(5, 40);
             dc.LineTo(50, 40);
         }},
        {"polyline not", R2_NOT, 1, [](CDC& dc, const POINT* p) { dc.Polyline(p, 5); }},
        {"wide polyline notxor", R2_NOTXORPEN, 3, [](CDC& dc, const POINT* p) { dc.Polyline(p, 5); }},
        {"rectangle not", R2_NOT, 1, [](CDC& dc, const POINT*) { dc.Rectangle(5, 5, 30, 20); }},
        {"rectangle notxor hollow", R2_NOTXORPEN, 1,
         [](CDC& dc, const POINT*) {
             // Without a brush the rectangle leaves its interior alone, so this case tests the
             // outline by itself.
             dc.SelectStockObject(NULL_BRUSH);
             dc.Rectangle(10, 8, 50, 40);
         }},
        {"polygon xor", R2_XORPEN, 1, [](CDC& dc, const POINT* p) { dc.Polygon(p, 4); }},
        {"dotted line notxor", R2_NOTXORPEN, 1,
         [](CDC& dc, const POINT*) {
             // This pen replaces the one the loop selected. It lives only for this call, so a
             // stock pen is selected before it goes out of scope, and the second call selects an
             // equal pen again.
             CPen dot(PS_DOT, 1, RGB(200, 0, 0));
             dc.SelectObject(&dot);
             // In opaque mode the gaps between the dots would be painted with the background
             // colour as well; transparent leaves them out of the drawing.
             dc.SetBkMode(TRANSPARENT);
             dc.MoveTo(0, 20);
             dc.LineTo(63, 20);
             dc.SelectStockObject(BLACK_PEN);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas per case keeps the brush, background mode and raster operation that one
        // case leaves behind out of the next.
        Canvas canvas;
        // The colour makes both pen-dependent operations visible. NOTXOR flips red, where the pen
        // is 0, and leaves blue, where it is 255; XOR does the reverse. Either undoes itself: with
        // pen 0x80 over 0x50, NOTXOR gives 0x2F, and a second time 0x50 again.
        CPen pen(PS_SOLID, c.penWidth, RGB(0, 128, 255));
        canvas.dc.SelectObject(&pen);
        canvas.dc.SetROP2(c.rop);
        const QImage before = canvas.Snapshot();
        c.draw(canvas.dc, poly);
        // Without this check a drawing call that did nothing would pass the restore test below.
        EXPECT_GT(DiffCount(before, canvas.Snapshot()), 10) << "the first drawing must show";
        c.draw(canvas.dc, poly);
        EXPECT_EQ(DiffCount(before, canvas.Snapshot()), 0) << "the second drawing must remove it";
    }
}

TEST(DcRasterOps, JoinedSegmentsTouchEachPixelOnce)
{
    // The last point of a line is not drawn; otherwise the shared corner of
    // two inverted segments would be inverted twice and vanish.
    Canvas canvas;
    canvas.dc.SetROP2(R2_NOT);
    // Both colours are read before drawing, as the expected values derive from the untouched
    // picture.
    const COLORREF corner = canvas.At(20, 5), end = canvas.At(20, 30);
    canvas.dc.MoveTo(5, 5);
    canvas.dc.LineTo(20, 5);
    canvas.dc.LineTo(20, 30);
    // The complement also sets the unused top byte, which the mask clears. The corner RGB(80, 25,
    // 100) is 0x641950, and its inverse 0x9BE6AF is RGB(175, 230, 155). The first line stops short
    // of this pixel and the second starts on it, so it is inverted once.
    EXPECT_EQ(canvas.At(20, 5), (~corner) & 0xFFFFFF);
    EXPECT_EQ(canvas.At(20, 30), end) << "the end point is left alone";
}

TEST(DcRasterOps, FocusRectAndInvertRectToggle)
{
    Canvas canvas;
    const QImage before = canvas.Snapshot();
    const CRect r(4, 4, 40, 30);
    canvas.dc.DrawFocusRect(&r);
    // The exact count depends on the dot pattern of the frame, so a lower bound has to do here.
    EXPECT_GT(DiffCount(before, canvas.Snapshot()), 20);
    canvas.dc.DrawFocusRect(&r);
    EXPECT_EQ(DiffCount(before, canvas.Snapshot()), 0);
    canvas.dc.InvertRect(&r);
    // An inverted pixel always differs from what it was, so the count must be the exact area: 36 x
    // 26 = 936.
    EXPECT_EQ(DiffCount(before, canvas.Snapshot()), r.Width() * r.Height());
    canvas.dc.InvertRect(&r);
    EXPECT_EQ(DiffCount(before, canvas.Snapshot()), 0);
}

TEST(DcFigures, RectangleCoversHalfOpenArea)
{
    Canvas canvas(20, 20);
    CBrush red(RGB(255, 0, 0));
    canvas.dc.SelectObject(&red);
    // Half-open means columns 2 to 9 and rows 3 to 11. The outline is drawn with the DC's default
    // pen, as none was selected.
    canvas.dc.Rectangle(2, 3, 10, 12);
    EXPECT_EQ(canvas.At(2, 3), RGB(0, 0, 0));   // outline, top-left
    EXPECT_EQ(canvas.At(9, 11), RGB(0, 0, 0));  // outline, last pixel inside
    EXPECT_EQ(canvas.At(5, 6), RGB(255, 0, 0)); // interior
    // The picture is not black at either outside pixel, (40, 30, 60) here and (20, 60, 60) below,
    // so black could only come from an outline drawn one pixel too far.
    EXPECT_NE(canvas.At(10, 6), RGB(0, 0, 0));  // right edge is outside
    EXPECT_NE(canvas.At(5, 12), RGB(0, 0, 0));  // bottom edge is outside

    // Covers columns 12 to 14 and rows 12 and 13, so (14, 13) is its last pixel.
    CRect fill(12, 12, 15, 14);
    canvas.dc.FillSolidRect(&fill, RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(14, 13), RGB(0, 255, 0));
    EXPECT_NE(canvas.At(15, 13), RGB(0, 255, 0));
    EXPECT_EQ(canvas.dc.GetBkColor(), RGB(0, 255, 0)) << "a solid fill leaves its colour as background";
}

TEST(DcFigures, RoundFiguresFillInsideTheOutlineAndLeaveCorners)
{
    struct Case
    {
        const char* name;
        void (*draw)(CDC&);
    };
    // Both figures share one bounding box centred on (20, 16), so the same probes serve for both.
    // The round rectangle's 16 x 16 corners leave its left edge straight around row 16, where the
    // ellipse touches the box.
    const Case cases[] = {
        {"ellipse", [](CDC& dc) { dc.Ellipse(4, 4, 36, 28); }},
        {"round rect", [](CDC& dc) { dc.RoundRect(4, 4, 36, 28, 16, 16); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(40, 32);
        // Taken before drawing, since the corner must keep its picture colour whatever that is.
        const COLORREF corner = canvas.At(4, 4);
        CBrush red(RGB(255, 0, 0));
        CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
        canvas.dc.SelectObject(&red);
        canvas.dc.SelectObject(&blue);
        c.draw(canvas.dc);
        EXPECT_EQ(canvas.At(20, 16), RGB(255, 0, 0)) << "inside";
        EXPECT_EQ(canvas.At(4, 16), RGB(0, 0, 255)) << "left edge, half way down";
        EXPECT_EQ(canvas.At(4, 4), corner) << "the corner stays outside";
        EXPECT_NE(canvas.At(36, 16), RGB(0, 0, 255)) << "the right edge is outside";
    }
}

// 8x8 checkerboard of red and white, as the editor's pattern bitmaps are.
CBitmap& Checker()
{
    // Built on the first call and shared by the brush tests. Being static it outlives the brushes
    // made from it, and as callers get a reference, changing it in one test would change the
    // others.
    static CBitmap b;
    if (!b.IsValid()) {
        QImage img(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
        // Overwrites a white square. Blue then occurs once in 64 pixels, so the position of the
        // blue pixels gives the phase of the tiling, which plain red and white would leave
        // ambiguous.
        img.setPixel(0, 0, qRgb(0, 0, 255)); // marks the tile's origin
        b.FromImage(img);
    }
    return b;
}

TEST(DcBrushes, PatternFollowsBrushOrigin)
{
    CBrush pattern(&Checker());
    for (const CPoint org : {CPoint(0, 0), CPoint(3, 5), CPoint(7, 1)}) {
        SCOPED_TRACE(testing::Message() << "origin " << org.x << "," << org.y);
        Canvas canvas(32, 32);
        canvas.dc.SetBrushOrg(org.x, org.y);
        // The seam at x = 13 is no multiple of 8. A pattern that restarted at the corner of the
        // filled rectangle would pass for a but break in b.
        const CRect a(0, 0, 13, 32), b(13, 0, 32, 32);
        canvas.dc.FillRect(&a, &pattern);
        canvas.dc.FillRect(&b, &pattern);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Left of or above the origin the difference is negative and so may be its
                // remainder, but a test against zero still holds. Origin (3, 5) puts blue at
                // columns 3, 11, 19, 27 and rows 5, 13, 21, 29.
                const bool tileOrigin = (x - org.x) % 8 == 0 && (y - org.y) % 8 == 0;
                // ASSERT leaves the test at the first wrong pixel, which keeps a shifted pattern
                // from reporting hundreds of failures.
                if (tileOrigin)
                    ASSERT_EQ(canvas.At(x, y), RGB(0, 0, 255)) << x << "," << y;
                else
                    ASSERT_NE(canvas.At(x, y), RGB(0, 0, 255)) << x << "," << y;
            }
    }
}

TEST(DcBrushes, BackBufferWithOriginMatchesDirectFill)
{
    // The paint of a clip box through a memory DC: the viewport is moved by
    // minus the box origin and the brush origin set to the box origin mod 8,
    // so the copied pixels equal a fill made straight on the screen.
    CBrush pattern(&Checker());
    // Both start from the same picture, so comparing them whole at the end also shows that the
    // copy left the surroundings of the box alone.
    Canvas screen(48, 40), direct(48, 40);
    const CRect box(13, 6, 41, 33);
    direct.dc.FillRect(&box, &pattern);

    CDC mem;
    mem.CreateCompatibleDC(&screen.dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen.dc, box.Width(), box.Height());
    mem.SelectObject(&bmp);
    mem.SetViewportOrg(-box.left, -box.top);
    // The minus binds before %, so this is -13 % 8 + 8 = 3 across and -6 % 8 + 8 = 2 down. Screen
    // pixel (16, 8), where a tile starts, is pixel (3, 2) of the buffer. The sum lies between 1
    // and 8, and 8 has the same phase as 0.
    mem.SetBrushOrg(-box.left % 8 + 8, -box.top % 8 + 8);
    mem.FillRect(&box, &pattern);
    // BitBlt takes its source position in logical units of mem. With the offset still set, (0, 0)
    // would mean device (-13, -6) instead of the buffer's first pixel.
    mem.SetViewportOrg(0, 0);
    screen.dc.BitBlt(box.left, box.top, box.Width(), box.Height(), &mem, 0, 0, SRCCOPY);
    EXPECT_EQ(DiffCount(screen.Snapshot(), direct.Snapshot()), 0);
}

TEST(DcBrushes, HatchUsesBackgroundOnlyWhenOpaque)
{
    CBrush hatch(HS_DIAGCROSS, RGB(0, 0, 0));
    const CRect r(0, 0, 8, 8);
    // The opaque canvas sets no background mode and so relies on opaque being the default of a new
    // DC.
    Canvas opaque(8, 8), transparent(8, 8);
    opaque.dc.SetBkColor(RGB(0, 255, 0));
    opaque.dc.FillRect(&r, &hatch);
    transparent.dc.SetBkMode(TRANSPARENT);
    const QImage before = transparent.Snapshot();
    transparent.dc.FillRect(&r, &hatch);
    EXPECT_EQ(opaque.At(0, 0), RGB(0, 0, 0));
    // Pixel (0, 0) lies on a line of the hatch and (1, 0) in a gap, so the pair tells line colour
    // from background.
    EXPECT_EQ(opaque.At(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(transparent.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(transparent.Snapshot().pixel(1, 0), before.pixel(1, 0));
}

TEST(DcMapping, AnisotropicScalesBothWays)
{
    Canvas canvas(200, 200);
    CDC& dc = canvas.dc;
    // The mode is set before the extents because they have no effect in MM_TEXT, as the end of
    // this test shows.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(300, 150); // 3 pixels per unit across, 1.5 down
    dc.SetWindowOrg(10, 0);
    dc.SetViewportOrg(5, 7);

    CPoint p(20, 40);
    dc.LPtoDP(&p);
    // Device = (logical - window origin) * scale + viewport origin, so x = (20 - 10) * 3 + 5 = 35
    // and y = 40 * 1.5 + 7 = 67.
    EXPECT_EQ(p, CPoint(5 + 30, 7 + 60));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(20, 40));
    CSize s(10, 10);
    dc.LPtoDP(&s);
    // A size is scaled but not shifted: neither origin enters into 10 * 3 and 10 * 1.5.
    EXPECT_EQ(s, CSize(30, 15));

    CBrush red(RGB(255, 0, 0));
    const CRect logical(10, 0, 20, 10); // device 5..35 x 7..22
    dc.FillRect(&logical, &red);
    // At() would send these coordinates through the mapping, so the bitmap is read directly.
    EXPECT_EQ(canvas.Device(5, 7), RGB(255, 0, 0));
    EXPECT_NE(canvas.Device(4, 7), RGB(255, 0, 0));
    // From here logical units are pixels again, so GetPixel can probe the device edges. The
    // origins need their own reset, as they count in MM_TEXT too.
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(34, 21), RGB(255, 0, 0));
    EXPECT_NE(dc.GetPixel(35, 21), RGB(255, 0, 0));
    EXPECT_NE(dc.GetPixel(34, 22), RGB(255, 0, 0));

    // MM_TEXT ignores extents.
    dc.SetWindowExt(1, 10);
    CPoint q(4, 4);
    dc.LPtoDP(&q);
    EXPECT_EQ(q, CPoint(4, 4));
}

TEST(DcMapping, TextScalesWithTheMapping)
{
    CFont font;
    // A negative height asks for the character height without internal leading, so the line height
    // may be more than 12 but not less.
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_SWISS, "Arial");
    Canvas canvas(100, 100);
    canvas.dc.SelectObject(&font);
    const CSize plain = canvas.dc.GetTextExtent("Waveform");
    EXPECT_GT(plain.cx, 30);
    EXPECT_GE(plain.cy, 12);
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    canvas.dc.SetWindowExt(100, 100);
    canvas.dc.SetViewportExt(300, 300);
    const CSize scaled = canvas.dc.GetTextExtent("Waveform");
    // Logical extents stay about the same while the pixels triple.
    EXPECT_NEAR(scaled.cx, plain.cx, plain.cx / 8 + 1);
    EXPECT_NEAR(scaled.cy, plain.cy, 2);
}

TEST(DcClipping, ClipLimitsDrawingAndReportsBox)
{
    Canvas canvas(40, 40);
    // The DC has no clip yet, so the intersection with the surface is the rectangle itself:
    // columns and rows 10 to 19.
    canvas.dc.IntersectClipRect(10, 10, 20, 20);
    CRect box;
    EXPECT_EQ(canvas.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(10, 10, 20, 20));
    const CRect all(0, 0, 40, 40);
    canvas.dc.FillSolidRect(&all, RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(10, 10), RGB(1, 2, 3));
    EXPECT_NE(canvas.At(9, 10), RGB(1, 2, 3));
    EXPECT_NE(canvas.At(20, 19), RGB(1, 2, 3));
    // A null region removes the clip, so the next fill reaches (0, 0).
    canvas.dc.SelectClipRgn(nullptr);
    canvas.dc.FillSolidRect(&all, RGB(4, 5, 6));
    EXPECT_EQ(canvas.At(0, 0), RGB(4, 5, 6));

    // A clip box in logical units follows the viewport.
    canvas.dc.SetViewportOrg(-5, -5);
    canvas.dc.GetClipBox(&box);
    // Logical = device + 5 here, so the surface 0..40 reads as 5..45.
    EXPECT_EQ(box, CRect(5, 5, 45, 45));
}

TEST(DcBlocks, ScrollDcMovesPixelsAndReportsTheStrip)
{
    Canvas canvas(40, 30);
    const COLORREF src = canvas.At(10, 12);
    CRgn update;
    CRect updateRect;
    // Null rectangles mean the whole surface. The content moves right by 6, which uncovers columns
    // 0 to 5, and those are reported both as region and as rectangle.
    ASSERT_TRUE(canvas.dc.ScrollDC(6, 0, nullptr, nullptr, &update, &updateRect));
    EXPECT_EQ(canvas.At(16, 12), src);
    EXPECT_EQ(updateRect, CRect(0, 0, 6, 30));
    EXPECT_TRUE(update.PtInRegion(5, 29));
    EXPECT_FALSE(update.PtInRegion(6, 0));

    // Read after the first scroll, as the second one moves the picture that scroll left.
    const COLORREF below = canvas.At(20, 20);
    canvas.dc.ScrollDC(0, -4, nullptr, nullptr, nullptr, &updateRect);
    EXPECT_EQ(canvas.At(20, 16), below);
    EXPECT_EQ(updateRect, CRect(0, 26, 40, 30));
}

TEST(DcState, SaveRestoreAndSelectReturnsPrevious)
{
    Canvas canvas;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = canvas.dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    // Selecting the old pen returns red, which proves red was in use, and also takes it out of the
    // DC.
    EXPECT_EQ(canvas.dc.SelectObject(old), &red);
    const int saved = canvas.dc.SaveDC();
    canvas.dc.SetROP2(R2_NOT);
    canvas.dc.SetTextColor(RGB(9, 9, 9));
    canvas.dc.SetViewportOrg(3, 3);
    canvas.dc.RestoreDC(saved);
    // The expected values are the defaults of a new DC, which were in force when SaveDC was
    // called.
    EXPECT_EQ(canvas.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(canvas.dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(canvas.dc.GetViewportOrg(), CPoint(0, 0));
}

TEST(DcText, DrawTextAlignsAndMeasures)
{
    Canvas canvas(120, 40);
    const CRect white(0, 0, 120, 40);
    // Replaces the busy picture with white, so that the scan below can take a pixel of another
    // colour as ink.
    canvas.dc.FillSolidRect(&white, RGB(255, 255, 255));
    canvas.dc.SetBkMode(TRANSPARENT);
    CRect calc(0, 0, 0, 0);
    // DT_CALCRECT draws nothing; it sets the rectangle to the size of the text and returns the
    // height.
    const int h = canvas.dc.DrawText("Clock", &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.Height(), h);
    EXPECT_EQ(calc.Width(), canvas.dc.GetTextExtent("Clock").cx);

    CRect r(0, 0, 120, 40);
    canvas.dc.DrawText("Clock", &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // Ink only in the right part of the box.
    int inkLeft = 120;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (canvas.At(x, y) != RGB(255, 255, 255))
                inkLeft = std::min(inkLeft, x);
    // The two extra pixels allow for glyph edges that reach a little outside the measured width.
    EXPECT_GE(inkLeft, 120 - calc.Width() - 2);
    EXPECT_LT(inkLeft, 120);
}

} // namespace

TEST(DcBlocks, BitBltRasterOpsClipAndSourceEdges)
{
    // Each raster operation against a per-pixel reference, with the source
    // running past its right and bottom edges (those pixels stay) and a clip
    // box cutting the destination.
    struct
    {
        DWORD rop;
        // The functions get whole 32-bit pixels. The operations are bitwise, so the order of the
        // channels does not matter, and the top byte is masked off later.
        DWORD (*f)(DWORD s, DWORD d);
    } ops[] = {
        {SRCCOPY, [](DWORD s, DWORD) { return s; }},      {SRCPAINT, [](DWORD s, DWORD d) { return s | d; }},
        {SRCAND, [](DWORD s, DWORD d) { return s & d; }}, {SRCINVERT, [](DWORD s, DWORD d) { return s ^ d; }},
        {NOTSRCCOPY, [](DWORD s, DWORD) { return ~s; }},
    };
    for (const auto& op : ops) {
        Canvas dest(40, 30), src(20, 16);
        // The source gets a picture unlike the destination's, since equal pixels would hide a copy
        // that never happened or an operation that mixed up its operands.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                src.bmp.Image().setPixel(x, y, qRgb(255 - x * 9, y * 13, (x ^ y) * 7));
        const QImage before = dest.Snapshot();
        // The clip cuts columns 2 to 5 off the block, while its bottom edge at 25 coincides with
        // that of the block.
        dest.dc.IntersectClipRect(6, 0, 40, 25);
        // 30 x 20 from (4, 3): the source covers only 16 x 13 of it.
        dest.dc.BitBlt(2, 5, 30, 20, &src.dc, 4, 3, op.rop);
        const QImage after = dest.Snapshot();
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // Destination (2, 5) corresponds to source (4, 3), so (6, 5), the first pixel
                // inside the clip, reads (8, 3). With the source limits, columns 6 to 17 and rows
                // 5 to 17 change.
                const int sx = x - 2 + 4, sy = y - 5 + 3;
                const bool inside =
                    x >= 2 && x < 32 && y >= 5 && y < 25 && x >= 6 && y < 25 && sx < 20 && sy < 16;
                QRgb want = before.pixel(x, y);
                if (inside)
                    want =
                        0xFF000000u | (op.f(src.bmp.Image().pixel(sx, sy), before.pixel(x, y)) & 0xFFFFFFu);
                // The top byte is left out, since NOTSRCCOPY in the reference also inverts alpha.
                wrong += (after.pixel(x, y) & 0xFFFFFFu) != (want & 0xFFFFFFu);
            }
        EXPECT_EQ(wrong, 0) << "rop " << std::hex << op.rop;
    }
}

TEST(DcBlocks, ScrollDcInPlaceMatchesACopyForEveryDirection)
{
    // Rows move in place: each direction must read its sources before they
    // are overwritten. Whole surface and a scroll rectangle, both ways.
    struct
    {
        int dx, dy;
        bool rect;
    } cases[] = {{0, 7, false},   {0, -7, false}, {5, 0, false}, {-5, 0, false}, {3, 4, false},
                 {-3, -4, false}, {0, 6, true},   {0, -6, true}, {-4, 2, true},  {4, -2, true}};
    for (const auto& c : cases) {
        Canvas canvas(40, 30);
        const QImage before = canvas.Snapshot();
        const CRect area(5, 3, 33, 26);
        ASSERT_TRUE(canvas.dc.ScrollDC(c.dx, c.dy, c.rect ? &area : nullptr, nullptr, nullptr, nullptr));
        const QImage after = canvas.Snapshot();
        // CRect holds edges but QRect position and size, so 5..33 by 3..26 becomes 28 x 23.
        const QRect a = c.rect ? QRect(5, 3, 28, 23) : before.rect();
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const QPoint from(x - c.dx, y - c.dy);
                // A pixel changes only if it and its source both lie in the area. The uncovered
                // strip keeps its old content: scrolling the surface down by 7, row 10 takes row
                // 3, while rows 0 to 6 stay as they were.
                const bool moved = a.contains(QPoint(x, y)) && a.contains(from);
                const QRgb want = moved ? before.pixel(from) : before.pixel(x, y);
                wrong += after.pixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << c.dx << "," << c.dy << (c.rect ? " in a rectangle" : "");
    }
}
