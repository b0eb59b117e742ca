// Rectangles are half-open; empty results of set operations are all zero.
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Colour.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RectangleOperations)
{
    // Both axes are given backwards, and normalizing swaps left with right and top with bottom.
    CRect r(10, 20, 5, 8);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(5, 8, 10, 20));
    EXPECT_EQ(r.Width(), 5);
    EXPECT_EQ(r.Height(), 12);

    struct Hit
    {
        CPoint p;
        bool in;
    };
    // The top-left corner and the last pixel inside hit; x = 10 and y = 20 already lie outside.
    for (const Hit& h : {Hit{{5, 8}, true}, Hit{{9, 19}, true}, Hit{{10, 8}, false}, Hit{{5, 20}, false},
                         Hit{{4, 10}, false}})
        EXPECT_EQ(r.PtInRect(h.p) != 0, h.in) << h.p.x << "," << h.p.y;

    CRect i;
    const CRect a(0, 0, 10, 10), b(5, 5, 20, 20), far(30, 30, 40, 40);
    EXPECT_TRUE(i.IntersectRect(&a, &b));
    EXPECT_EQ(i, CRect(5, 5, 10, 10));
    // i still holds the previous overlap, so the null check below proves that a failed
    // intersection clears it.
    EXPECT_FALSE(i.IntersectRect(&a, &far));
    EXPECT_TRUE(i.IsRectNull());
    const CRect touching(10, 0, 20, 10);
    EXPECT_FALSE(i.IntersectRect(&a, &touching)) << "shared edges do not overlap";

    CRect u;
    EXPECT_TRUE(u.UnionRect(&a, &far));
    EXPECT_EQ(u, CRect(0, 0, 40, 40));
    const CRect empty;
    // Taking the zero rectangle as a point would stretch the union to (0, 0, 20, 20).
    EXPECT_TRUE(u.UnionRect(&empty, &b));
    EXPECT_EQ(u, b) << "an empty rectangle adds nothing";

    CRect g(a);
    // The amounts apply on both sides, so the width grows from 10 to 14 and the height to 16.
    g.InflateRect(2, 3);
    EXPECT_EQ(g, CRect(-2, -3, 12, 13));
    g.DeflateRect(2, 3);
    g.OffsetRect(4, -1);
    EXPECT_EQ(g, CRect(4, -1, 14, 9));
    EXPECT_EQ(CPoint(7, 9) - CPoint(2, 4), CSize(5, 5));
    // The low word is x and the high word y, both signed: 0xFFFD must come out as -3, not 65533.
    EXPECT_EQ(CPoint(static_cast<DWORD>(MAKELONG(static_cast<WORD>(-3), 7))), CPoint(-3, 7));
}

TEST(Geometry, Colours)
{
    constexpr COLORREF c = RGB(0x12, 0x34, 0x56);
    // Red sits in the lowest byte, the reverse of the usual 0xRRGGBB notation.
    static_assert(c == 0x563412);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColor(-1), 0u);
    // Rounds to nearest, 826.77 to 827, and halves away from zero, -3.5 to -4.
    EXPECT_EQ(MulDiv(210, 1000, 254), 827);
    EXPECT_EQ(MulDiv(-7, 1, 2), -4);
}

} // namespace
