/*
 * Supplies points, sizes and rectangles with the arithmetic that drawing and layout code needs.
 * The classes add methods but no data to the plain structs, so either form can be passed where the
 * struct is expected. The rectangle operators are thin wrappers over OffsetRect, IntersectRect and
 * UnionRect. Rectangles aren't normalised on construction, so corners in unknown order need
 * NormalizeRect before sizes, hit tests or intersections make sense.
 */
#pragma once
// Integer geometry with the framework's names and semantics: rectangles are
// half-open (right and bottom are outside), a normalized rectangle has
// left <= right and top <= bottom.
#include "platform/gfx/Types.h"

#include <algorithm>

// The plain structs have no initialisers, so a local POINT starts undefined while a CPoint starts
// at 0, 0.
struct POINT
{
    LONG x;
    LONG y;
};
struct SIZE
{
    LONG cx;
    LONG cy;
};
// Member order matters: braced lists across the code fill left, top, right, bottom by position.
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Declared early because CPoint's subtraction returns a CSize, which is defined further down.
class CSize;
class CRect;

class CPoint : public POINT
{
  public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int px, int py) : POINT{px, py} {}
    constexpr CPoint(POINT p) : POINT(p) {}
    // Explicit, so a size isn't taken for a position by accident.
    constexpr explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // Packed coordinates as a mouse message carries them.
    constexpr explicit CPoint(DWORD packed)
        : POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))}
    {
    }

    void Offset(int dx, int dy) { x += dx, y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int px, int py) { x = px, y = py; }

    // != is the rewritten ==; the exact overload keeps CPoint == CPoint from
    // being ambiguous with its reversed form.
    constexpr bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    CPoint& operator+=(SIZE s)
    {
        x += s.cx, y += s.cy;
        return *this;
    }
    CPoint& operator-=(SIZE s)
    {
        x -= s.cx, y -= s.cy;
        return *this;
    }
    CPoint& operator+=(POINT p)
    {
        x += p.x, y += p.y;
        return *this;
    }
    CPoint& operator-=(POINT p)
    {
        x -= p.x, y -= p.y;
        return *this;
    }
    constexpr CPoint operator+(SIZE s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(SIZE s) const { return {x - s.cx, y - s.cy}; }
    constexpr CPoint operator+(POINT p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    // The difference of two points is a size, whereas subtracting a size gives a point.
    inline CSize operator-(POINT p) const;
};

class CSize : public SIZE
{
  public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int w, int h) : SIZE{w, h} {}
    constexpr CSize(SIZE s) : SIZE(s) {}
    constexpr explicit CSize(POINT p) : SIZE{p.x, p.y} {}

    void SetSize(int w, int h) { cx = w, cy = h; }
    constexpr bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
    constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    CSize& operator+=(SIZE s)
    {
        cx += s.cx, cy += s.cy;
        return *this;
    }
    CSize& operator-=(SIZE s)
    {
        cx -= s.cx, cy -= s.cy;
        return *this;
    }
    constexpr CSize operator+(SIZE s) const { return {cx + s.cx, cy + s.cy}; }
    constexpr CSize operator-(SIZE s) const { return {cx - s.cx, cy - s.cy}; }
    constexpr CSize operator-() const { return {-cx, -cy}; }
};

// Defined here because the body needs the complete CSize.
inline CSize CPoint::operator-(POINT p) const
{
    return {x - p.x, y - p.y};
}

class CRect : public RECT
{
  public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // Dereferences the pointer at once, so it must not be null.
    constexpr CRect(LPCRECT r) : RECT(*r) {}
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}
    {
    }
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {
    }

    // Negative when the rectangle isn't normalised: left 10 and right 4 give -6.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Empty: no area. Null: all four values zero.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // A rectangle with all edges at 5 is empty but not null.
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The right and bottom edges are excluded, so of two rectangles side by side only one claims a
    // point on the shared edge. An unnormalised rectangle contains no point.
    constexpr bool PtInRect(POINT p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { *this = *r; }
    bool EqualRect(LPCRECT r) const { return *this == *r; }

    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // Moves both opposite edges, so the width grows by twice dx: 10..20 inflated by 3 becomes
    // 7..23. Negative values shrink it, and nothing stops the edges from crossing.
    void InflateRect(int dx, int dy) { left -= dx, top -= dy, right += dx, bottom += dy; }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    void InflateRect(LPCRECT r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // The right edge must move first, while left still holds the old position. MoveToX(50) on
    // 10..30 gives right 30 + 40 = 70, then left 50.
    void MoveToX(int x) { right += x - left, left = x; }
    void MoveToY(int y) { bottom += y - top, top = y; }
    void MoveToXY(int x, int y) { MoveToX(x), MoveToY(y); }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }

    // Both return FALSE and leave an empty (all-zero) rectangle when the
    // result has no area, as the framework does.
    BOOL IntersectRect(LPCRECT a, LPCRECT b)
    {
        // The result is built in a local because a or b may point to this rectangle, as in
        // operator&=. Touching ranges 0..10 and 10..20 meet in 10..10, which counts as empty.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }
    BOOL UnionRect(LPCRECT a, LPCRECT b)
    {
        // Copies protect the inputs when one of them is this rectangle.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty() && rb.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        // An empty rectangle adds nothing, so its position can't stretch the union: all zeros
        // joined with 50..60 gives 50..60, not 0..60.
        if (ra.IsRectEmpty())
            *this = rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            *this = CRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                          std::max(ra.bottom, rb.bottom));
        return TRUE;
    }

    // Compares the raw edges, so two empty rectangles at different places are unequal.
    constexpr bool operator==(const RECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // The cast selects the RECT overload; without it this operator would call itself.
    constexpr bool operator==(const CRect& o) const { return *this == static_cast<const RECT&>(o); }
    // Adding a point moves the rectangle and keeps its size.
    CRect& operator+=(POINT p)
    {
        OffsetRect(p);
        return *this;
    }
    CRect& operator-=(POINT p)
    {
        OffsetRect(-p.x, -p.y);
        return *this;
    }
    CRect& operator&=(const RECT& r)
    {
        // The BOOL result is dropped; callers recognise a missing overlap by the all-zero
        // rectangle.
        IntersectRect(this, &r);
        return *this;
    }
    CRect& operator|=(const RECT& r)
    {
        UnionRect(this, &r);
        return *this;
    }
    CRect operator+(POINT p) const
    {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    CRect operator-(POINT p) const
    {
        CRect r(*this);
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    // Leaves both operands alone and returns an all-zero rectangle when they don't overlap.
    CRect operator&(const RECT& o) const
    {
        CRect r;
        r.IntersectRect(this, &o);
        return r;
    }
    CRect operator|(const RECT& o) const
    {
        CRect r;
        r.UnionRect(this, &o);
        return r;
    }

    // Lets a CRect go straight to functions taking a rectangle pointer. The pointer refers to this
    // object, so it must not outlive it.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
