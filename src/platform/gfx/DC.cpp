/*
 * Implements a Windows-style device context on top of Qt. Logical coordinates pass through the
 * window and viewport mapping into device pixels, and drawing then goes one of two ways: straight
 * into the 32-bit scanlines of m_image, where raster operations are applied pixel by pixel, or
 * through a QPainter when there is no image. EffectiveClip combines the target's bounds with the
 * device and user clips and caches the result as a region, a box and a rectangle list, which the
 * pixel loops read directly, so it has to run before them. Shapes that are not plain rectangles or
 * thin lines are first painted into a mask and then filled from it. Drawing into an image ends
 * with Touch, which reports the changed area to the callback given to AttachImage.
 */
#include "platform/gfx/DC.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Alpha byte of an image pixel. It is put back after each pixel operation, because the raster
// operations work on the 24 colour bits alone.
constexpr DWORD kOpaque = 0xFF000000u;

// COLORREF keeps red in the low byte while an image pixel keeps blue there, so the two outer
// channels change places. RGB(255, 128, 0) is 0x000080FF as a COLORREF and comes out as
// 0xFFFF8000.
DWORD ToRgb(COLORREF c)
{
    return kOpaque | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
// Inverse of ToRgb; the alpha byte is dropped.
COLORREF FromRgb(DWORD p)
{
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Combines one source pixel with one destination pixel. An unknown mode acts as R2_COPYPEN. With
// R2_XORPEN a white pen turns 0xFF112233 into 0xFFEEDDCC, and a second pass restores it.
DWORD ApplyRop2(int rop, DWORD pen, DWORD dst)
{
    DWORD r;
    switch (rop) {
    case R2_BLACK:
        r = 0;
        break;
    case R2_NOTMERGEPEN:
        r = ~(pen | dst);
        break;
    case R2_MASKNOTPEN:
        r = ~pen & dst;
        break;
    case R2_NOTCOPYPEN:
        r = ~pen;
        break;
    case R2_MASKPENNOT:
        r = pen & ~dst;
        break;
    case R2_NOT:
        r = ~dst;
        break;
    case R2_XORPEN:
        r = pen ^ dst;
        break;
    case R2_NOTMASKPEN:
        r = ~(pen & dst);
        break;
    case R2_MASKPEN:
        r = pen & dst;
        break;
    case R2_NOTXORPEN:
        r = ~(pen ^ dst);
        break;
    case R2_NOP:
        r = dst;
        break;
    case R2_MERGENOTPEN:
        r = ~pen | dst;
        break;
    case R2_MERGEPENNOT:
        r = pen | ~dst;
        break;
    case R2_MERGEPEN:
        r = pen | dst;
        break;
    case R2_WHITE:
        r = 0xFFFFFF;
        break;
    case R2_COPYPEN:
    default:
        r = pen;
        break;
    }
    // The complements above also flip the alpha bits, so R2_NOT on an opaque pixel would leave
    // alpha 0. Masking to 24 bits and setting kOpaque keeps the image opaque in every mode.
    return kOpaque | (r & 0xFFFFFF);
}

// Standard hatch tiles, one byte per row, most significant bit leftmost.
constexpr BYTE kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

// Cosmetic dash patterns (on, off, ...) in pixels.
struct Dashes
{
    // Number of entries of len in use. Even indexes are drawn and odd ones are gaps.
    int count;
    int len[6];
    // Has to equal the sum of the used len entries, since DashOn reduces the phase modulo this
    // value.
    int total;
};
// Indexed directly by pen style, from PS_SOLID (0) to PS_DASHDOTDOT (4), so the order has to
// follow those constants.
constexpr Dashes kDashes[5] = {
    {1, {1}, 1}, {2, {18, 6}, 24}, {2, {3, 3}, 6}, {4, {9, 6, 3, 6}, 24}, {6, {9, 3, 3, 3, 3, 3}, 24},
};
// Tells whether the pixel at this distance along the line is inked. The phase is reduced to one
// period and then walked through the runs: for PS_DASH, phase 20 passes the 18 inked pixels,
// leaves 2, and falls inside the gap of 6, so the result is false.
bool DashOn(int style, int phase)
{
    // Styles without a pattern, such as PS_INSIDEFRAME, count as solid. The check also keeps the
    // index into kDashes in range.
    if (style <= PS_SOLID || style > PS_DASHDOTDOT)
        return true;
    const Dashes& d = kDashes[style];
    int p = phase % d.total;
    for (int i = 0; i < d.count; ++i) {
        if (p < d.len[i])
            return (i % 2) == 0;
        p -= d.len[i];
    }
    return true;
}

// The % operator takes the sign of its left operand, so pixels left of or above the brush origin
// would give a negative tile index. Mod(-3, 8) is 5. m must be positive.
int Mod(int a, int m)
{
    int r = a % m;
    return r < 0 ? r + m : r;
}

// Builds a rectangle whose right and bottom edges are exclusive, swapping edges that arrive
// reversed, as they do under a mapping with a negative scale. Edges 10 and 4 give left 4 and width
// 6.
QRect FromLtrb(int l, int t, int r, int b)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

} // namespace

// One level of SaveDC. The initialiser there is positional, so a member added here has to be added
// there at the same place and also copied back in RestoreDC. The target image, the selected bitmap
// and the device clip are not part of it.
struct CDC::Saved
{
    int mapMode;
    CPoint winOrg, vpOrg;
    CSize winExt, vpExt;
    CPen pen;
    CBrush brush;
    CFont font;
    // Selected objects as the caller knows them, not owned here. They are kept beside the copies
    // above so that SelectObject still returns the right pointer after a restore.
    CPen* penObj;
    CBrush* brushObj;
    CFont* fontObj;
    COLORREF textColour, bkColour;
    int bkMode;
    UINT textAlign;
    int rop2, fillMode;
    CPoint brushOrg, pos;
    // Empty means that no user clip is set, which differs from a region that is set but contains
    // nothing.
    std::optional<QRegion> userClip;
};

// Starts with stock objects selected, so the first SelectObject of each kind has an earlier object
// to return. The copies used for drawing are taken from the same objects.
CDC::CDC()
{
    m_penObj = CPen::FromStock(BLACK_PEN);
    m_brushObj = CBrush::FromStock(WHITE_BRUSH);
    m_fontObj = CFont::FromStock(SYSTEM_FONT);
    m_pen = *m_penObj;
    m_brush = *m_brushObj;
    m_font = *m_fontObj;
}

// Defaulted at a point where Saved is a complete type, which destroying the owning pointers in
// m_saved can require.
CDC::~CDC() = default;

// Turns this into a memory DC holding a 1 by 1 monochrome bitmap until the caller selects a real
// one. The argument is not used. m_memory is what lets SelectObject accept a bitmap.
BOOL CDC::CreateCompatibleDC(CDC* /*dc*/)
{
    m_ownBitmap = std::make_unique<CBitmap>();
    m_ownBitmap->CreateBitmap(1, 1, 1, 1, nullptr);
    m_bitmapObj = m_ownBitmap.get();
    // m_image points into the bitmap object itself, so that object has to outlive its selection.
    m_image = &m_ownBitmap->Image();
    m_painter = nullptr;
    m_memory = true;
    m_printing = false;
    ClipChanged();
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // The borrowed pointers are cleared before m_ownBitmap is released, because m_image and
    // m_bitmapObj may point into it.
    m_image = nullptr;
    m_painter = nullptr;
    m_metrics = nullptr;
    m_keep.reset();
    m_bitmapObj = nullptr;
    m_ownBitmap.reset();
    m_memory = false;
    ClipChanged();
    return TRUE;
}

// Makes an image the target. The image is borrowed and has to stay alive while attached. The
// callback receives device rectangles already cut to the clip box and may be empty if nobody needs
// them.
void CDC::AttachImage(QImage* image, std::function<void(const QRect&)> touched)
{
    m_image = image;
    m_painter = nullptr;
    m_touched = std::move(touched);
    ClipChanged();
}

// Makes a painter the target. Clearing m_image matters as much as setting m_painter: the drawing
// methods test m_image to choose between direct pixel work and Qt calls.
void CDC::AttachPainter(QPainter* painter, bool printing)
{
    m_painter = painter;
    m_image = nullptr;
    m_printing = printing;
    ClipChanged();
}

// Sets the device that GetDeviceCaps measures, ahead of any painter or image; nothing is drawn to
// it. keep holds a shared reference, so that whatever it owns lives as long as the attachment.
void CDC::AttachMetrics(QPaintDevice* device, std::shared_ptr<void> keep)
{
    m_metrics = device;
    m_keep = std::move(keep);
    m_printing = true;
}

// The region is in device pixels. It is held apart from the user clip, so SelectClipRgn(nullptr)
// cannot lift it and RestoreDC does not change it.
void CDC::SetDeviceClip(const QRegion& region)
{
    m_deviceClip = region;
    ClipChanged();
}

// With neither an image nor a painter device this is empty, which makes the effective clip empty
// too.
QRect CDC::DeviceBounds() const
{
    if (m_image)
        return m_image->rect();
    if (m_painter && m_painter->device()) {
        QPaintDevice* d = m_painter->device();
        return QRect(0, 0, d->width(), d->height());
    }
    return {};
}

// Returns the area that may be drawn, rebuilding the caches when they are stale. On a 100 by 100
// image with a device clip of 0..49 and a user clip starting at 40 on both axes, the result is the
// 10 by 10 square at (40, 40). Callers often ignore the result and call it just to refresh
// m_clipBox and m_clipRects.
const QRegion& CDC::EffectiveClip() const
{
    // The image behind the pointer can be recreated at another size without this object being
    // told. Comparing sizes catches that before a stale clip lets a loop write past a scanline.
    if (m_image && m_image->size() != m_clipForSize)
        m_clipDirty = true;
    if (m_clipDirty) {
        m_clipForSize = m_image ? m_image->size() : QSize();
        QRegion r(DeviceBounds());
        if (m_deviceClip)
            r = r.intersected(*m_deviceClip);
        if (m_userClip)
            r = r.intersected(*m_userClip);
        m_clipCache = r;
        m_clipBox = r.boundingRect();
        // The rectangles of a QRegion do not overlap, so a loop over this list visits a pixel
        // once, as the inverting raster operations need.
        m_clipRects.assign(r.begin(), r.end());
        m_clipDirty = false;
    }
    return m_clipCache;
}

// Answers from the metrics device if set, then the painter's device, then the image. An image has
// no device here and counts as 96 dpi. Unknown indexes give 0.
int CDC::GetDeviceCaps(int index) const
{
    QPaintDevice* dev = m_metrics ? m_metrics : m_painter ? m_painter->device() : nullptr;
    const int w = dev ? dev->width() : m_image ? m_image->width() : 0;
    const int h = dev ? dev->height() : m_image ? m_image->height() : 0;
    const int dpiX = dev ? dev->logicalDpiX() : 96;
    const int dpiY = dev ? dev->logicalDpiY() : 96;
    // Null for a null device or one without pages; the physical page queries then fall back to the
    // plain size and a zero offset.
    auto* paged = dynamic_cast<QPagedPaintDevice*>(dev);
    switch (index) {
    case HORZRES:
        return w;
    case VERTRES:
        return h;
    case HORZSIZE:
        // Millimetres at 96 dpi: an image 960 pixels wide reports 254.
        return dev ? dev->widthMM() : static_cast<int>(std::lround(w * 25.4 / 96.0));
    case VERTSIZE:
        return dev ? dev->heightMM() : static_cast<int>(std::lround(h * 25.4 / 96.0));
    case LOGPIXELSX:
        return dpiX;
    case LOGPIXELSY:
        return dpiY;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // The Windows convention for devices with more than 8 bits per pixel.
        return -1;
    case RASTERCAPS:
        return 0x0001 | 0x0008 | 0x0800; // BITBLT, BITMAP64, STRETCHBLT
    case PHYSICALWIDTH:
        // The page layout takes a single resolution for both axes, so the width is asked for at
        // the horizontal dpi and the height below at the vertical one.
        return paged ? static_cast<int>(std::lround(paged->pageLayout().fullRectPixels(dpiX).width())) : w;
    case PHYSICALHEIGHT:
        return paged ? static_cast<int>(std::lround(paged->pageLayout().fullRectPixels(dpiY).height())) : h;
    case PHYSICALOFFSETX:
        // Distance from the paper's left edge to the printable area, in device pixels.
        return paged ? paged->pageLayout().paintRectPixels(dpiX).left() : 0;
    case PHYSICALOFFSETY:
        return paged ? paged->pageLayout().paintRectPixels(dpiY).top() : 0;
    default:
        return 0;
    }
}

// --- save / restore ------------------------------------------------------------------

int CDC::SaveDC()
{
    // The order of these values has to match the members of Saved.
    auto s = std::make_unique<Saved>(Saved{m_mapMode, m_winOrg,     m_vpOrg,    m_winExt, m_vpExt,
                                           m_pen,     m_brush,      m_font,     m_penObj, m_brushObj,
                                           m_fontObj, m_textColour, m_bkColour, m_bkMode, m_textAlign,
                                           m_rop2,    m_fillMode,   m_brushOrg, m_pos,    m_userClip});
    m_saved.push_back(std::move(s));
    // The new depth serves as the level number, counted from 1, that RestoreDC accepts.
    return static_cast<int>(m_saved.size());
}

// A positive argument names a level and a negative one counts back from the newest. With three
// levels saved, -1 restores level 3, while 2 restores level 2 and discards level 3 as well. A
// negative count beyond the depth is clamped to the oldest level.
BOOL CDC::RestoreDC(int saved)
{
    if (m_saved.empty())
        return FALSE;
    size_t keep = saved < 0 ? m_saved.size() - std::min<size_t>(m_saved.size(), static_cast<size_t>(-saved))
                            : static_cast<size_t>(saved - 1);
    // Zero names no level, and a level above the current depth does not exist; both fail with the
    // state unchanged.
    if (saved == 0 || keep >= m_saved.size())
        return FALSE;
    // Copied out first, because the resize destroys this entry along with the newer ones.
    Saved s = *m_saved[keep];
    m_saved.resize(keep);
    m_mapMode = s.mapMode;
    m_winOrg = s.winOrg, m_vpOrg = s.vpOrg, m_winExt = s.winExt, m_vpExt = s.vpExt;
    m_pen = s.pen, m_brush = s.brush, m_font = s.font;
    m_penObj = s.penObj, m_brushObj = s.brushObj, m_fontObj = s.fontObj;
    m_textColour = s.textColour, m_bkColour = s.bkColour, m_bkMode = s.bkMode;
    m_textAlign = s.textAlign, m_rop2 = s.rop2, m_fillMode = s.fillMode;
    m_brushOrg = s.brushOrg, m_pos = s.pos;
    m_userClip = s.userClip;
    ClipChanged();
    return TRUE;
}

// --- objects -------------------------------------------------------------------------

namespace {
// The DC draws with a copy, so an object may change after it is selected
// without changing what is drawn; the pointer is what the caller gets back.
template <class T> T* selectInto(T* object, T& copy, T*& selected)
{
    // A null object leaves the current selection alone, and the caller gets null back.
    if (!object)
        return nullptr;
    copy = *object;
    return std::exchange(selected, object);
}
} // namespace

CPen* CDC::SelectObject(CPen* pen)
{
    return selectInto(pen, m_pen, m_penObj);
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return selectInto(brush, m_brush, m_brushObj);
}

CFont* CDC::SelectObject(CFont* font)
{
    return selectInto(font, m_font, m_fontObj);
}

// Unlike pens, brushes and fonts, a bitmap is not copied: drawing goes directly into its image.
// Only a memory DC accepts one. The previous bitmap is returned so the caller can put it back
// before destroying this one.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    if (!bitmap || !m_memory)
        return nullptr;
    // A bitmap without pixels gets a 1 by 1 image, so that the raster code has a valid scanline to
    // work on.
    if (bitmap->Image().isNull())
        bitmap->CreateBitmap(1, 1, 1, 1, nullptr);
    CBitmap* old = m_bitmapObj;
    m_bitmapObj = bitmap;
    m_image = &bitmap->Image();
    ClipChanged();
    return old;
}

// The index range decides the kind of object: pens, then brushes, and whatever is left is offered
// to the stock fonts. The matching SelectObject overload returns the object it replaces.
CGdiObject* CDC::SelectStockObject(int index)
{
    if (CPen* p = (index >= WHITE_PEN && index <= NULL_PEN) ? CPen::FromStock(index) : nullptr)
        return SelectObject(p);
    if (CBrush* b = (index >= WHITE_BRUSH && index <= NULL_BRUSH) ? CBrush::FromStock(index) : nullptr)
        return SelectObject(b);
    if (CFont* f = CFont::FromStock(index))
        return SelectObject(f);
    return nullptr;
}

// --- attributes ------------------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF c)
{
    return std::exchange(m_textColour, c);
}
COLORREF CDC::SetBkColor(COLORREF c)
{
    return std::exchange(m_bkColour, c);
}
// OPAQUE fills hatch gaps, the gaps of thin dashed lines on an image, and text cells with the
// background colour; otherwise those pixels stay untouched.
int CDC::SetBkMode(int mode)
{
    return std::exchange(m_bkMode, mode);
}
UINT CDC::SetTextAlign(UINT flags)
{
    return std::exchange(m_textAlign, flags);
}
// Applies to lines and to the insides of figures. FillRect, SetPixel and text use R2_COPYPEN
// whatever is set here.
int CDC::SetROP2(int mode)
{
    return std::exchange(m_rop2, mode);
}
int CDC::SetPolyFillMode(int mode)
{
    return std::exchange(m_fillMode, mode);
}
// The origin is in device pixels and is not passed through the mapping, because BrushPixel
// subtracts it from device coordinates.
CPoint CDC::SetBrushOrg(int x, int y)
{
    return std::exchange(m_brushOrg, CPoint(x, y));
}

// --- mapping -------------------------------------------------------------------------

int CDC::SetMapMode(int mode)
{
    int old = m_mapMode;
    m_mapMode = mode;
    const int dpiX = GetDeviceCaps(LOGPIXELSX), dpiY = GetDeviceCaps(LOGPIXELSY);
    // In the fixed modes the window extent is the number of logical units per inch and the
    // viewport extent the pixels per inch. The negative height makes y grow upwards. In
    // MM_LOMETRIC at 96 dpi, 254 units are 96 pixels to the right or 96 pixels up.
    auto fixed = [&](int perInch) {
        m_winExt = CSize(perInch, perInch);
        m_vpExt = CSize(dpiX, -dpiY);
    };
    switch (mode) {
    case MM_TEXT:
        m_winExt = m_vpExt = CSize(1, 1);
        break;
    case MM_LOMETRIC:
        fixed(254);
        break;
    case MM_HIMETRIC:
        fixed(2540);
        break;
    case MM_LOENGLISH:
        fixed(100);
        break;
    case MM_HIENGLISH:
        fixed(1000);
        break;
    case MM_TWIPS:
        fixed(1440);
        break;
    default:
        break; // the anisotropic modes keep the extents set
    }
    return old;
}

namespace {
// Only the scalable modes take extents, and never a zero one.
CSize setExtent(CSize& extent, int mapMode, int cx, int cy)
{
    const CSize old = extent;
    // A zero extent would become a divisor in ToDevice, DPtoLP and the scale functions. A refused
    // call still returns the current extent, so the result does not show whether the change was
    // made.
    if ((mapMode == MM_ANISOTROPIC || mapMode == MM_ISOTROPIC) && cx != 0 && cy != 0)
        extent = CSize(cx, cy);
    return old;
}
CPoint offsetOrigin(CPoint& origin, int dx, int dy)
{
    const CPoint old = origin;
    origin.Offset(dx, dy);
    return old;
}
} // namespace

// The window origin is in logical units and the viewport origin in device pixels; ToDevice
// subtracts the first before scaling and adds the second afterwards.
CPoint CDC::SetWindowOrg(int x, int y)
{
    return std::exchange(m_winOrg, CPoint(x, y));
}
CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    return offsetOrigin(m_winOrg, dx, dy);
}
CSize CDC::SetWindowExt(int cx, int cy)
{
    return setExtent(m_winExt, m_mapMode, cx, cy);
}
CPoint CDC::SetViewportOrg(int x, int y)
{
    return std::exchange(m_vpOrg, CPoint(x, y));
}
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    return offsetOrigin(m_vpOrg, dx, dy);
}
CSize CDC::SetViewportExt(int cx, int cy)
{
    return setExtent(m_vpExt, m_mapMode, cx, cy);
}

// Device pixels per logical unit. The sign is negative when the axis is mirrored, so code that
// converts a size takes the absolute value.
double CDC::ScaleX() const
{
    return static_cast<double>(m_vpExt.cx) / m_winExt.cx;
}
double CDC::ScaleY() const
{
    return static_cast<double>(m_vpExt.cy) / m_winExt.cy;
}

// Maps one logical point to a device pixel. With window origin 100, window extent 1000, viewport
// extent 500 and viewport origin 10, x = 300 becomes 200 * 500 / 1000 + 10 = 110.
QPoint CDC::ToDevice(int x, int y) const
{
    // In this mode both extents are 1, so only the origins matter and integer arithmetic is
    // enough.
    if (m_mapMode == MM_TEXT)
        return QPoint(x - m_winOrg.x + m_vpOrg.x, y - m_winOrg.y + m_vpOrg.y);
    // The cast comes before the multiplication, so the product cannot overflow an int and the
    // fraction survives until lround.
    const double dx = static_cast<double>(x - m_winOrg.x) * m_vpExt.cx / m_winExt.cx + m_vpOrg.x;
    const double dy = static_cast<double>(y - m_winOrg.y) * m_vpExt.cy / m_winExt.cy + m_vpOrg.y;
    return QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
}

// Rounds the two corners rather than a corner and a size, so rectangles that share a logical edge
// also share a device edge. At scale 0.5 the edges 0, 3, 6 become 0, 2, 3: widths 2 and 1 with no
// gap or overlap.
QRect CDC::ToDeviceRect(int l, int t, int r, int b) const
{
    const QPoint a = ToDevice(l, t), c = ToDevice(r, b);
    return FromLtrb(a.x(), a.y(), c.x(), c.y());
}

void CDC::LPtoDP(LPPOINT points, int count) const
{
    for (int i = 0; i < count; ++i) {
        const QPoint d = ToDevice(points[i].x, points[i].y);
        points[i] = POINT{d.x(), d.y()};
    }
}
// A RECT is laid out like two POINTs, left-top then right-bottom. The corners are not reordered,
// so a mapping with negative y scale can leave top greater than bottom.
void CDC::LPtoDP(LPRECT rect) const
{
    LPtoDP(reinterpret_cast<LPPOINT>(rect), 2);
}
// A size has no position, so the origins play no part, and the absolute scale keeps it positive
// under a mirrored axis.
void CDC::LPtoDP(LPSIZE size) const
{
    size->cx = static_cast<LONG>(std::lround(size->cx * std::abs(ScaleX())));
    size->cy = static_cast<LONG>(std::lround(size->cy * std::abs(ScaleY())));
}
// Inverse of ToDevice. Both directions round, so when several logical units share one pixel a
// round trip need not return the starting value.
void CDC::DPtoLP(LPPOINT points, int count) const
{
    for (int i = 0; i < count; ++i) {
        const double lx =
            static_cast<double>(points[i].x - m_vpOrg.x) * m_winExt.cx / m_vpExt.cx + m_winOrg.x;
        const double ly =
            static_cast<double>(points[i].y - m_vpOrg.y) * m_winExt.cy / m_vpExt.cy + m_winOrg.y;
        points[i] = POINT{static_cast<LONG>(std::lround(lx)), static_cast<LONG>(std::lround(ly))};
    }
}
void CDC::DPtoLP(LPRECT rect) const
{
    DPtoLP(reinterpret_cast<LPPOINT>(rect), 2);
}
void CDC::DPtoLP(LPSIZE size) const
{
    size->cx = static_cast<LONG>(std::lround(size->cx / std::abs(ScaleX())));
    size->cy = static_cast<LONG>(std::lround(size->cy / std::abs(ScaleY())));
}

// --- clipping ---------------------------------------------------------------------------

namespace {
int Complexity(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

// The logical rectangle is mapped here, since CombineClip expects device pixels. ExcludeClipRect
// works the same way with RGN_DIFF.
int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    return CombineClip(ToDeviceRect(l, t, r, b), RGN_AND);
}

int CDC::ExcludeClipRect(int l, int t, int r, int b)
{
    return CombineClip(ToDeviceRect(l, t, r, b), RGN_DIFF);
}

// The region is taken in device pixels, without mapping, and copied, so later changes to the CRgn
// have no effect. Null removes the user clip while the device clip stays in force.
int CDC::SelectClipRgn(CRgn* region)
{
    if (region)
        m_userClip = region->Region();
    else
        m_userClip.reset();
    ClipChanged();
    return Complexity(EffectiveClip());
}

// Null is accepted with RGN_COPY alone, where it means no user clip; the combining modes need a
// region.
int CDC::SelectClipRgn(CRgn* region, int mode)
{
    if (mode == RGN_COPY)
        return SelectClipRgn(region);
    if (!region)
        return ERROR;
    return CombineClip(region->Region(), mode);
}

// The starting point is the effective clip, so the stored user clip already includes the bounds
// and the device clip of this moment. Adding a separate rectangle with RGN_OR yields
// COMPLEXREGION, and EffectiveClip then cuts the sum to the bounds again. An unknown mode changes
// nothing and returns ERROR.
int CDC::CombineClip(const QRegion& region, int mode)
{
    const QRegion current = EffectiveClip();
    switch (mode) {
    case RGN_AND:
        m_userClip = current.intersected(region);
        break;
    case RGN_OR:
        m_userClip = current.united(region);
        break;
    case RGN_XOR:
        m_userClip = current.xored(region);
        break;
    case RGN_DIFF:
        m_userClip = current.subtracted(region);
        break;
    default:
        return ERROR;
    }
    ClipChanged();
    return Complexity(EffectiveClip());
}

int CDC::GetClipBox(LPRECT rect) const
{
    const QRegion& clip = EffectiveClip();
    const QRect b = clip.boundingRect();
    // The lower corner is built from position plus size because QRect::right() and bottom() name
    // the last pixel inside, while a RECT ends one past it.
    POINT pts[2] = {{b.left(), b.top()}, {b.left() + b.width(), b.top() + b.height()}};
    DPtoLP(pts, 2);
    CRect r(pts[0], pts[1]);
    // Under a mapping with negative scale the corners come back swapped.
    r.NormalizeRect();
    *rect = r;
    return Complexity(clip);
}

BOOL CDC::PtVisible(int x, int y) const
{
    return EffectiveClip().contains(ToDevice(x, y));
}

BOOL CDC::RectVisible(LPCRECT r) const
{
    return EffectiveClip().intersects(ToDeviceRect(r->left, r->top, r->right, r->bottom));
}

// --- raster engine ---------------------------------------------------------------------

void CDC::Touch(const QRect& r)
{
    // Relies on m_clipBox being current, so drawing code refreshes the clip before it gets here.
    // If r lies wholly outside the clip, the callback receives an empty rectangle.
    if (m_touched && !r.isEmpty())
        m_touched(r.intersected(m_clipBox));
}

// Draws one device pixel if the clip allows it. m_image has to be set. Nothing is reported from
// here: the caller calls Touch once for the whole figure.
void CDC::PlotPixel(int x, int y, DWORD rgb, int rop)
{
    EffectiveClip();
    if (!m_clipBox.contains(x, y))
        return;
    // With a single rectangle the box is the clip itself, so the search is needed for compound
    // regions alone.
    if (m_clipRects.size() > 1) {
        bool in = false;
        for (const QRect& c : m_clipRects)
            if (c.contains(x, y)) {
                in = true;
                break;
            }
        if (!in)
            return;
    }
    auto* line = reinterpret_cast<DWORD*>(m_image->scanLine(y));
    line[x] = ApplyRop2(rop, rgb, line[x]);
}

// Draws the pixels from x0 up to but not including x1 on one row. Like PlotPixel, it needs an
// image and leaves Touch to the caller.
void CDC::PlotSpan(int y, int x0, int x1, DWORD rgb, int rop)
{
    EffectiveClip();
    if (y < m_clipBox.top() || y > m_clipBox.bottom() || x1 <= x0)
        return;
    auto* line = reinterpret_cast<DWORD*>(m_image->scanLine(y));
    for (const QRect& c : m_clipRects) {
        if (y < c.top() || y > c.bottom())
            continue;
        // Both ends are exclusive on the right, so a span 0..100 against a clip rectangle at 20
        // with width 30 draws pixels 20 to 49. An empty overlap gives a >= b and the loop does not
        // run.
        const int a = std::max(x0, c.left()), b = std::min(x1, c.left() + c.width());
        for (int x = a; x < b; ++x)
            line[x] = ApplyRop2(rop, rgb, line[x]);
    }
}

// Colour of a brush at a device pixel. draw becomes false where the destination has to stay as it
// is: for a null brush and for the gaps of a hatch in transparent mode.
DWORD CDC::BrushPixel(const CBrush& brush, int x, int y, bool& draw) const
{
    draw = true;
    switch (brush.GetKind()) {
    case CBrush::Kind::Null:
        draw = false;
        return 0;
    case CBrush::Kind::Solid:
        return ToRgb(brush.Colour());
    case CBrush::Kind::Hatch: {
        // Counting from the brush origin keeps the tiles aligned between separate fills. At origin
        // 0, x = -1 gives column 7, which tests bit 0x01.
        const int px = Mod(x - m_brushOrg.x, 8), py = Mod(y - m_brushOrg.y, 8);
        if (kHatch[brush.Hatch()][py] & (0x80 >> px))
            return ToRgb(brush.Colour());
        if (m_bkMode == OPAQUE)
            return ToRgb(m_bkColour);
        draw = false;
        return 0;
    }
    case CBrush::Kind::Pattern: {
        const QImage& p = brush.Pattern();
        // The pattern repeats by its own size, which must not be zero, because Mod divides by it.
        const int px = Mod(x - m_brushOrg.x, p.width()), py = Mod(y - m_brushOrg.y, p.height());
        return kOpaque | p.pixel(px, py);
    }
    }
    return 0;
}

// Fills a device rectangle, cut to the clip. A null brush draws nothing, even with an operation
// that ignores the source colour. On a painter the brush is laid down directly and rop is not
// consulted.
void CDC::FillDeviceRect(const QRect& r0, const CBrush& brush, int rop)
{
    if (brush.GetKind() == CBrush::Kind::Null || r0.isEmpty())
        return;
    if (!m_image) {
        if (QPainter* p = BeginPainter()) {
            p->fillRect(r0, QtBrush(brush));
            EndPainter(p);
        }
        return;
    }
    EffectiveClip();
    const QRect r = r0.intersected(m_clipBox);
    if (r.isEmpty())
        return;
    const bool solid = brush.GetKind() == CBrush::Kind::Solid;
    const DWORD colour = solid ? ToRgb(brush.Colour()) : 0;
    for (const QRect& c : m_clipRects) {
        // Where the two do not meet, the result is an empty QRect with bottom above top, so
        // neither loop below runs.
        const QRect a = r.intersected(c);
        // A plain copy of one colour needs no look at the destination, so whole runs are written
        // at once.
        if (solid && rop == R2_COPYPEN) {
            for (int y = a.top(); y <= a.bottom(); ++y) {
                auto* line = reinterpret_cast<DWORD*>(m_image->scanLine(y));
                std::fill(line + a.left(), line + a.left() + a.width(), colour);
            }
            continue;
        }
        for (int y = a.top(); y <= a.bottom(); ++y) {
            auto* line = reinterpret_cast<DWORD*>(m_image->scanLine(y));
            for (int x = a.left(); x <= a.right(); ++x) {
                bool draw = true;
                const DWORD src = solid ? colour : BrushPixel(brush, x, y, draw);
                if (draw)
                    line[x] = ApplyRop2(rop, src, line[x]);
            }
        }
    }
    Touch(r);
}

// Draws the brush through a mask: pixels with alpha of at least 128 are covered. origin is the
// device position of the mask's top-left corner. A covered pixel is combined once, however often
// the shape crossed itself while the mask was painted. A null mask, as PaintMask returns for a
// hidden shape, is ignored.
void CDC::FillMask(const QImage& mask, QPoint origin, const CBrush& brush, int rop)
{
    if (mask.isNull() || brush.GetKind() == CBrush::Kind::Null)
        return;
    EffectiveClip();
    for (int my = 0; my < mask.height(); ++my) {
        const auto* m = reinterpret_cast<const DWORD*>(mask.constScanLine(my));
        const int y = origin.y() + my;
        if (y < m_clipBox.top() || y > m_clipBox.bottom())
            continue;
        auto* line = reinterpret_cast<DWORD*>(m_image->scanLine(y));
        for (int mx = 0; mx < mask.width(); ++mx) {
            if ((m[mx] >> 24) < 128)
                continue;
            const int x = origin.x() + mx;
            if (!m_clipBox.contains(x, y))
                continue;
            // The box test above settles a clip of one rectangle; a compound clip needs the search
            // as well.
            if (m_clipRects.size() > 1 && std::none_of(m_clipRects.begin(), m_clipRects.end(),
                                                       [&](const QRect& c) { return c.contains(x, y); }))
                continue;
            bool draw = true;
            const DWORD src = BrushPixel(brush, x, y, draw);
            if (draw)
                line[x] = ApplyRop2(rop, src, line[x]);
        }
    }
    Touch(QRect(origin, mask.size()));
}

// Runs paint on a transparent image just large enough for the visible part of bounds, so a huge
// figure costs no more memory than the clip box. Returns a null image when nothing is visible.
QImage CDC::PaintMask(const QRect& bounds, const std::function<void(QPainter&)>& paint) const
{
    const QRect b = bounds.intersected(EffectiveClip().boundingRect());
    if (b.isEmpty())
        return {};
    QImage mask(b.size(), QImage::Format_ARGB32);
    mask.fill(0);
    QPainter p(&mask);
    // Without antialiasing, opaque black gives alpha 0 or 255, so the threshold in FillMask leaves
    // no ragged edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Lets paint work in device coordinates although the mask starts at its own zero.
    p.translate(-b.topLeft());
    paint(p);
    // Painting has to be finished before the image is handed out and its pixels are read.
    p.end();
    // The image carries its device position with it; callers pass mask.offset() on to FillMask. It
    // can differ from the corner of bounds because of the clipping.
    mask.setOffset(b.topLeft());
    return mask;
}

// Draws a one-pixel line into the image, leaving out the end point b. m_dashPhase runs on from
// segment to segment, so a pattern does not restart at each corner unless restartPattern asks for
// it.
void CDC::ThinLine(QPoint a, QPoint b, bool restartPattern)
{
    if (restartPattern)
        m_dashPhase = 0;
    if (a == b)
        return;
    const DWORD pen = ToRgb(m_pen.Colour());
    const DWORD bk = ToRgb(m_bkColour);
    const int style = m_pen.Style();
    const bool solid = style == PS_SOLID || style == PS_INSIDEFRAME;
    EffectiveClip();
    const QRect bounds = FromLtrb(a.x(), a.y(), b.x(), b.y()).adjusted(0, 0, 1, 1);
    if (!bounds.intersects(m_clipBox)) {
        // A hidden segment still uses up its share of the pattern. The walk below takes as many
        // steps as the longer axis has pixels, so (0, 0) to (10, 4) advances the phase by 10.
        if (!solid)
            m_dashPhase += std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        return;
    }
    const int rop = m_rop2;
    // Waveforms are mostly horizontal and vertical runs: draw those as spans.
    if (solid && a.y() == b.y()) {
        // The start is drawn and the end is not, in either direction. From 4 to 9 the span covers
        // 4..8; from 9 to 4 it covers 5..9.
        const int x0 = a.x() < b.x() ? a.x() : b.x() + 1;
        const int x1 = a.x() < b.x() ? b.x() : a.x() + 1;
        PlotSpan(a.y(), x0, x1, pen, rop);
        Touch(bounds);
        return;
    }
    // With one clip rectangle the box test is exact, so pixels can be written through a pointer
    // fetched once instead of calling PlotPixel for each.
    const bool single = m_clipRects.size() == 1;
    const QRect cb = m_clipBox;
    uchar* bits = m_image->bits();
    const qsizetype stride = m_image->bytesPerLine();
    auto plot = [&](int x, int y, DWORD c) {
        if (single) {
            if (x < cb.left() || x > cb.right() || y < cb.top() || y > cb.bottom())
                return;
            auto* line = reinterpret_cast<DWORD*>(bits + y * stride);
            line[x] = ApplyRop2(rop, c, line[x]);
        } else {
            PlotPixel(x, y, c, rop);
        }
    };
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    // Bresenham's method for all directions, with dy held negative. From (0, 0) to (3, 1), err
    // starts at 2; the walk plots (0, 0), (1, 0) and (2, 1), then reaches the end point and stops.
    int err = dx + dy;
    // The last point is not drawn, so joined segments touch each pixel once.
    while (x != b.x() || y != b.y()) {
        if (solid || DashOn(style, m_dashPhase))
            plot(x, y, pen);
        else if (m_bkMode == OPAQUE)
            plot(x, y, bk);
        // Advances for gaps and clipped pixels too, so the pattern depends on the position along
        // the line and not on what is visible.
        ++m_dashPhase;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        // Uses e2 from before the x step, so one pass can move on both axes and make a diagonal
        // step.
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    Touch(bounds);
}

// Pens of width 0 or 1 stay one pixel wide at any scale. Wider ones follow the horizontal scale
// but do not vanish: width 3 at scale 0.25 gives 0.75, rounded to 1.
int CDC::DevicePenWidth() const
{
    const int w = m_pen.Width();
    if (w <= 1)
        return 1;
    return std::max(1, static_cast<int>(std::lround(w * std::abs(ScaleX()))));
}

// The pen used when drawing goes to a painter. Images get their lines from ThinLine or from masks.
QPen CDC::QtPen() const
{
    if (m_pen.Style() == PS_NULL)
        return Qt::NoPen;
    QPen pen(ToQColor(m_pen.Colour()));
    const int w = DevicePenWidth();
    // Width 0 is Qt's one-pixel pen that ignores transforms.
    pen.setWidth(w <= 1 ? 0 : w);
    pen.setCosmetic(w <= 1);
    pen.setCapStyle(w <= 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    switch (m_pen.Style()) {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    return pen;
}

// Brush for painter targets, built to look like BrushPixel does on an image.
QBrush CDC::QtBrush(const CBrush& brush) const
{
    switch (brush.GetKind()) {
    case CBrush::Kind::Null:
        return Qt::NoBrush;
    case CBrush::Kind::Solid:
        return QBrush(ToQColor(brush.Colour()));
    case CBrush::Kind::Hatch: {
        QImage tile(8, 8, QImage::Format_ARGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool on = kHatch[brush.Hatch()][y] & (0x80 >> x);
                // Gaps in transparent mode get alpha 0, so the painter leaves what is underneath;
                // in OPAQUE mode they carry the background colour.
                tile.setPixel(x, y, on ? ToRgb(brush.Colour()) : m_bkMode == OPAQUE ? ToRgb(m_bkColour) : 0u);
            }
        QBrush b(tile);
        // Moves the tile's corner to the brush origin, the counterpart of the subtraction in
        // BrushPixel.
        b.setTransform(QTransform::fromTranslate(m_brushOrg.x, m_brushOrg.y));
        return b;
    }
    case CBrush::Kind::Pattern: {
        QBrush b(brush.Pattern());
        b.setTransform(QTransform::fromTranslate(m_brushOrg.x, m_brushOrg.y));
        return b;
    }
    }
    return Qt::NoBrush;
}

// Gives a painter ready for device coordinates, or null when there is no target. A non-null result
// has to go back through EndPainter, which undoes the save or deletes the temporary painter.
QPainter* CDC::BeginPainter()
{
    QPainter* p = m_painter;
    if (p) {
        p->save();
        // Points are already mapped by ToDevice, so a transform left on the attached painter would
        // be applied on top of it.
        p->resetTransform();
    } else if (m_image) {
        p = new QPainter(m_image);
    } else {
        return nullptr;
    }
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setClipRegion(EffectiveClip());
    return p;
}

// Deleting the temporary painter ends its work on the image, so direct scanline access can follow.
void CDC::EndPainter(QPainter* p)
{
    if (p == m_painter)
        p->restore();
    else
        delete p;
}

// --- lines and figures -------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    CPoint old = m_pos;
    m_pos = CPoint(x, y);
    // A new starting point begins the dash pattern afresh, while successive LineTo calls continue
    // it.
    m_dashPhase = 0;
    return old;
}

// Draws from the current position and moves it to the new point, even if the pen draws nothing.
// The mapping is applied to both ends at this moment, so a change of origin since MoveTo affects
// the start as well.
BOOL CDC::LineTo(int x, int y)
{
    std::vector<QPoint> pts{ToDevice(m_pos.x, m_pos.y), ToDevice(x, y)};
    const int phase = m_dashPhase;
    DrawPolyline(pts, false);
    if (pts[0] == pts[1])
        m_dashPhase = phase;
    m_pos = CPoint(x, y);
    return TRUE;
}

// Draws connected device points in one of three ways: thin lines on an image by ThinLine, any line
// on a painter by Qt, and wide lines on an image through a mask. Null pens and R2_NOP draw
// nothing.
void CDC::DrawPolyline(const std::vector<QPoint>& pts, bool closed)
{
    if (pts.size() < 2 || m_pen.Style() == PS_NULL || m_rop2 == R2_NOP)
        return;
    const int w = DevicePenWidth();
    if (m_image && w <= 1) {
        for (size_t i = 1; i < pts.size(); ++i)
            ThinLine(pts[i - 1], pts[i], false);
        // Since ThinLine omits its last point, this segment draws the final corner, which an open
        // line leaves unpainted.
        if (closed)
            ThinLine(pts.back(), pts.front(), false);
        return;
    }
    QPolygon poly;
    for (const QPoint& p : pts)
        poly << p;
    if (closed)
        poly << pts.front();
    if (!m_image) {
        if (QPainter* p = BeginPainter()) {
            p->setPen(QtPen());
            p->drawPolyline(poly);
            EndPainter(p);
        }
        return;
    }
    // Round caps and joins reach past the points by about half the pen width, so the mask area is
    // widened by the full width.
    const QRect bounds = poly.boundingRect().adjusted(-w, -w, w, w);
    QPen pen(Qt::black, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QImage mask = PaintMask(bounds, [&](QPainter& p) {
        p.setPen(pen);
        p.drawPolyline(poly);
    });
    if (mask.isNull())
        return;
    // The pen colour is poured through the mask as a solid brush, so an XOR line that crosses
    // itself does not cancel out at the crossing.
    CBrush penBrush(m_pen.Colour());
    FillMask(mask, mask.offset(), penBrush, m_rop2);
}

// Converts the points in order. count must not be negative, as it is cast to an unsigned size.
std::vector<QPoint> CDC::ToDevicePoints(const POINT* points, int count) const
{
    std::vector<QPoint> pts;
    pts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pts.push_back(ToDevice(points[i].x, points[i].y));
    return pts;
}

// Starts its own dash pattern and neither uses nor moves the current position.
BOOL CDC::Polyline(const POINT* points, int count)
{
    if (count < 2)
        return FALSE;
    m_dashPhase = 0;
    DrawPolyline(ToDevicePoints(points, count), false);
    return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polylines)
{
    for (int i = 0; i < polylines; ++i) {
        Polyline(points, static_cast<int>(counts[i]));
        // Moves past the group even if Polyline refused it for having fewer than two points. With
        // counts 3 and 2 the second line starts at points[3].
        points += counts[i];
    }
    return TRUE;
}

// Fills the inside with the current brush and draws no outline. Fewer than three points enclose no
// area.
void CDC::FillPolygon(const std::vector<QPoint>& pts)
{
    if (m_brush.GetKind() == CBrush::Kind::Null || pts.size() < 3)
        return;
    QPolygon poly;
    for (const QPoint& p : pts)
        poly << p;
    // WINDING also fills areas that the outline goes round more than once; the other rule leaves
    // every second overlap empty.
    const Qt::FillRule rule = m_fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    if (!m_image) {
        if (QPainter* p = BeginPainter()) {
            p->setPen(Qt::NoPen);
            p->setBrush(QtBrush(m_brush));
            p->drawPolygon(poly, rule);
            EndPainter(p);
        }
        return;
    }
    QImage mask = PaintMask(poly.boundingRect().adjusted(-1, -1, 1, 1), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(poly, rule);
    });
    FillMask(mask, mask.offset(), m_brush, m_rop2);
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (count < 2)
        return FALSE;
    const std::vector<QPoint> pts = ToDevicePoints(points, count);
    // The inside goes first, so the outline lies on top. With two points there is no inside, and
    // the closed outline runs there and back.
    FillPolygon(pts);
    m_dashPhase = 0;
    DrawPolyline(pts, true);
    return TRUE;
}

// Draws a one-pixel frame just inside r. Rows take the corners and columns run between them: a 5
// by 4 frame is 5 + 5 + 2 * 2 = 14 pixels. Patterned pens go through DrawPolyline, which carries
// the pattern around the corners.
void CDC::FrameDeviceRect(const QRect& r)
{
    // Each border pixel once, so an inverting frame drawn twice vanishes.
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    if (r.width() <= 0 || r.height() <= 0)
        return;
    if (m_pen.Style() == PS_SOLID || m_pen.Style() == PS_INSIDEFRAME) {
        const DWORD pen = ToRgb(m_pen.Colour());
        PlotSpan(t, l, rr + 1, pen, m_rop2);
        // A frame one pixel high has the same top and bottom row, and drawing it twice would
        // cancel an inverting pen. The column test below does the same for width 1.
        if (b > t)
            PlotSpan(b, l, rr + 1, pen, m_rop2);
        for (int y = t + 1; y < b; ++y) {
            PlotPixel(l, y, pen, m_rop2);
            if (rr > l)
                PlotPixel(rr, y, pen, m_rop2);
        }
        Touch(r);
        return;
    }
    std::vector<QPoint> pts{{l, t}, {rr, t}, {rr, b}, {l, b}};
    m_dashPhase = 0;
    DrawPolyline(pts, true);
}

// The right and bottom edges are exclusive, so the last pixels drawn are one short of them. An
// empty rectangle counts as success.
BOOL CDC::Rectangle(int l, int t, int r, int b)
{
    const QRect d = ToDeviceRect(l, t, r, b);
    if (d.isEmpty())
        return TRUE;
    const bool noPen = m_pen.Style() == PS_NULL;
    if (noPen) {
        // Without a pen the figure is one pixel smaller each way.
        FillDeviceRect(d.adjusted(0, 0, -1, -1), m_brush, m_rop2);
        return TRUE;
    }
    const int w = DevicePenWidth();
    if (!m_image) {
        if (QPainter* p = BeginPainter()) {
            p->setPen(QtPen());
            p->setBrush(QtBrush(m_brush));
            // drawRect puts its outline at position plus size, one pixel further than the
            // exclusive edge, hence the reduction.
            p->drawRect(d.adjusted(0, 0, -1, -1));
            EndPainter(p);
        }
        return TRUE;
    }
    if (w <= 1) {
        // The inside leaves out the border that FrameDeviceRect draws, so no pixel receives the
        // raster operation twice.
        FillDeviceRect(d.adjusted(1, 1, -1, -1), m_brush, m_rop2);
        FrameDeviceRect(d);
        return TRUE;
    }
    // A wide pen is centred on the edge. With w = 3 it covers one pixel on each side of the edge
    // pixel, so the inside starts 2 pixels in.
    FillDeviceRect(d.adjusted(w / 2 + 1, w / 2 + 1, -(w / 2) - 1, -(w / 2) - 1), m_brush, m_rop2);
    const int rr = d.left() + d.width() - 1, bb = d.top() + d.height() - 1;
    std::vector<QPoint> pts{{d.left(), d.top()}, {rr, d.top()}, {rr, bb}, {d.left(), bb}};
    DrawPolyline(pts, true);
    return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int ew, int eh)
{
    const QRect d = ToDeviceRect(l, t, r, b).adjusted(0, 0, -1, -1);
    // ew and eh are the full width and height of the corner ellipse in logical units, while Qt
    // wants radii in pixels, hence the halving.
    const int rx = static_cast<int>(std::lround(ew * std::abs(ScaleX()) / 2)),
              ry = static_cast<int>(std::lround(eh * std::abs(ScaleY()) / 2));
    QPainterPath path;
    path.addRoundedRect(d, rx, ry);
    DrawFigure(d, [&](QPainter& p) { p.drawPath(path); });
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b)
{
    const QRect d = ToDeviceRect(l, t, r, b).adjusted(0, 0, -1, -1);
    DrawFigure(d, [&](QPainter& p) { p.drawEllipse(d); });
    return TRUE;
}

// Shared by RoundRect and Ellipse. On an image draw runs up to twice, once for the inside and once
// for the outline, with pen and brush set beforehand, so it must issue the shape and leave both
// alone.
void CDC::DrawFigure(const QRect& d, const std::function<void(QPainter&)>& draw)
{
    if (!m_image) {
        if (QPainter* p = BeginPainter()) {
            p->setPen(QtPen());
            p->setBrush(QtBrush(m_brush));
            draw(*p);
            EndPainter(p);
        }
        return;
    }
    // On an image the inside and the outline are masks, so that raster
    // operations apply to each pixel once.
    QImage fill = PaintMask(d.adjusted(-1, -1, 1, 1), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        draw(p);
    });
    FillMask(fill, fill.offset(), m_brush, m_rop2);
    if (m_pen.Style() != PS_NULL) {
        // Half of the outline lies outside d, so the mask is widened by the pen width; a width of
        // 0 gives Qt's one-pixel pen.
        const int w = DevicePenWidth();
        QImage mask = PaintMask(d.adjusted(-w, -w, w, w), [&](QPainter& p) {
            p.setPen(QPen(Qt::black, w <= 1 ? 0 : w));
            p.setBrush(Qt::NoBrush);
            draw(p);
        });
        CBrush penBrush(m_pen.Colour());
        FillMask(mask, mask.offset(), penBrush, m_rop2);
    }
}

// Returns the colour asked for, even if the clip kept the pixel from being written.
COLORREF CDC::SetPixel(int x, int y, COLORREF c)
{
    const QPoint d = ToDevice(x, y);
    if (m_image) {
        PlotPixel(d.x(), d.y(), ToRgb(c), R2_COPYPEN);
        Touch(QRect(d, QSize(1, 1)));
    } else if (QPainter* p = BeginPainter()) {
        p->fillRect(QRect(d, QSize(1, 1)), ToQColor(c));
        EndPainter(p);
    }
    return c;
}

// Reads are limited by the image and not by the clip. Points outside it, and targets without an
// image, give CLR_INVALID.
COLORREF CDC::GetPixel(int x, int y) const
{
    const QPoint d = ToDevice(x, y);
    if (!m_image || !m_image->rect().contains(d))
        return CLR_INVALID;
    return FromRgb(m_image->pixel(d));
}

// --- fills -------------------------------------------------------------------------------

void CDC::FillRect(LPCRECT r, CBrush* brush)
{
    if (r && brush)
        FillDeviceRect(ToDeviceRect(r->left, r->top, r->right, r->bottom), *brush, R2_COPYPEN);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c)
{
    // As the old framework: the fill sets the background colour.
    SetBkColor(c);
    CBrush b(c);
    FillRect(r, &b);
}

// Negative sizes extend to the left or upwards from the given corner; Draw3dRect depends on this.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c)
{
    CRect r(x, y, x + cx, y + cy);
    r.NormalizeRect();
    FillSolidRect(&r, c);
}

// Draws a border one device pixel thick at any scale, using the brush and not the pen.
void CDC::FrameRect(LPCRECT r, CBrush* brush)
{
    if (!r || !brush)
        return;
    const QRect d = ToDeviceRect(r->left, r->top, r->right, r->bottom);
    if (d.isEmpty())
        return;
    FillDeviceRect(QRect(d.left(), d.top(), d.width(), 1), *brush, R2_COPYPEN);
    FillDeviceRect(QRect(d.left(), d.bottom(), d.width(), 1), *brush, R2_COPYPEN);
    // The sides skip the corner rows. For heights 1 and 2 nothing is left, and FillDeviceRect
    // ignores the empty rectangle.
    FillDeviceRect(QRect(d.left(), d.top() + 1, 1, d.height() - 2), *brush, R2_COPYPEN);
    FillDeviceRect(QRect(d.right(), d.top() + 1, 1, d.height() - 2), *brush, R2_COPYPEN);
}

void CDC::InvertRect(LPCRECT r)
{
    if (!r)
        return;
    // The colour has no effect, since R2_NOT reads the destination alone, but a solid brush is
    // needed because FillDeviceRect returns early on a null one.
    CBrush black(RGB(0, 0, 0));
    FillDeviceRect(ToDeviceRect(r->left, r->top, r->right, r->bottom), black, R2_NOT);
}

// Inverts every other border pixel, so a second call with the same rectangle removes the mark.
// This works on an image target only.
void CDC::DrawFocusRect(LPCRECT r)
{
    if (!r || !m_image)
        return;
    const QRect d = ToDeviceRect(r->left, r->top, r->right, r->bottom);
    if (d.isEmpty())
        return;
    const int l = d.left(), t = d.top(), rr = d.right(), b = d.bottom();
    auto dot = [&](int x, int y) {
        // The dots follow absolute device coordinates and not the rectangle's corner: (4, 2) is
        // inverted and (5, 2) is not.
        if (((x + y) & 1) == 0)
            PlotPixel(x, y, 0, R2_NOT);
    };
    for (int x = l; x <= rr; ++x) {
        dot(x, t);
        if (b > t)
            dot(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        dot(l, y);
        if (rr > l)
            dot(rr, y);
    }
    Touch(d);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

// The strips share corners, so their order decides the colours. In MM_TEXT a 10 by 6 box at the
// origin gets its top on x 0..8 and its left side on y 0..4; the right and bottom strips then take
// column 9 and row 5 in full, including the corners. The background colour ends up as bottomRight,
// as FillSolidRect sets it.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

// Handles the operations that need no source picture and does not consult the mode set by SetROP2.
// Any other code returns FALSE and draws nothing.
BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop)
{
    const QRect d = ToDeviceRect(x, y, x + w, y + h);
    CBrush black(RGB(0, 0, 0)), white(RGB(255, 255, 255));
    switch (rop) {
    case PATCOPY:
        FillDeviceRect(d, m_brush, R2_COPYPEN);
        break;
    case PATINVERT:
        FillDeviceRect(d, m_brush, R2_XORPEN);
        break;
    case DSTINVERT:
        FillDeviceRect(d, black, R2_NOT);
        break;
    case BLACKNESS:
        FillDeviceRect(d, black, R2_COPYPEN);
        break;
    case WHITENESS:
        FillDeviceRect(d, white, R2_COPYPEN);
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

// The region is in device pixels, so the mapping is not applied; the clip still is.
BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    if (!region || !brush)
        return FALSE;
    for (const QRect& r : region->Region())
        FillDeviceRect(r, *brush, R2_COPYPEN);
    return TRUE;
}

// Relies on the region's rectangles not overlapping, as a pixel inverted twice would look
// unchanged.
BOOL CDC::InvertRgn(CRgn* region)
{
    if (!region)
        return FALSE;
    CBrush black(RGB(0, 0, 0));
    for (const QRect& r : region->Region())
        FillDeviceRect(r, black, R2_NOT);
    return TRUE;
}

// --- text ------------------------------------------------------------------------------------

QFont CDC::CurrentQFont() const
{
    const double scale = ScaleY();
    const LOGFONT& lf = m_font.LogFont();
    // The font is rebuilt if the vertical scale or one of these fields changes. If MakeQFont comes
    // to use another field, it has to be compared here too, or text will keep the old font.
    const bool same =
        m_fontCacheValid && m_fontCacheScale == scale && lf.lfHeight == m_fontCacheLf.lfHeight &&
        lf.lfWeight == m_fontCacheLf.lfWeight && lf.lfItalic == m_fontCacheLf.lfItalic &&
        lf.lfUnderline == m_fontCacheLf.lfUnderline && lf.lfStrikeOut == m_fontCacheLf.lfStrikeOut &&
        lf.lfQuality == m_fontCacheLf.lfQuality && lf.lfPitchAndFamily == m_fontCacheLf.lfPitchAndFamily &&
        lf.lfFaceName == m_fontCacheLf.lfFaceName;
    if (!same) {
        m_fontCache = m_font.MakeQFont(scale);
        m_fontCacheLf = lf;
        m_fontCacheScale = scale;
        m_fontCacheValid = true;
    }
    return m_fontCache;
}

// Draws one line of text at a device position. With TA_RIGHT and TA_BASELINE at (100, 50), a width
// of 40 and an ascent of 12, the cell starts at (60, 38) and the baseline lands on 50. clipRect
// narrows both the background and the glyphs.
void CDC::TextDevice(const QString& text, QPoint pos, UINT align, const QRect* clipRect)
{
    const QFont font = CurrentQFont();
    QPaintDevice* dev = m_painter ? m_painter->device() : static_cast<QPaintDevice*>(m_image);
    if (!dev)
        return;
    const QFontMetrics fm(font, dev);
    const int width = fm.horizontalAdvance(text);
    const int height = fm.ascent() + fm.descent();
    int x = pos.x(), y = pos.y();
    // TA_CENTER contains the bit of TA_RIGHT, so both bits are masked and compared as a whole.
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        x -= width;
        break;
    case TA_CENTER:
        x -= width / 2;
        break;
    default:
        break;
    }
    // TA_BASELINE likewise contains the TA_BOTTOM bit, so it has to be tested first and in full.
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= fm.ascent();
    else if (align & TA_BOTTOM)
        y -= height;
    const QRect cell(x, y, width, height);
    // The background is written before the painter is opened, because FillDeviceRect works on the
    // scanlines itself.
    if (m_bkMode == OPAQUE) {
        CBrush bk(m_bkColour);
        if (clipRect) {
            const QRect c = cell.intersected(*clipRect);
            FillDeviceRect(c, bk, R2_COPYPEN);
        } else {
            FillDeviceRect(cell, bk, R2_COPYPEN);
        }
    }
    QPainter* p = BeginPainter();
    if (!p)
        return;
    // Setting a clip replaces the earlier one, so the effective clip has to be included again.
    if (clipRect)
        p->setClipRegion(EffectiveClip().intersected(*clipRect));
    p->setFont(font);
    p->setPen(ToQColor(m_textColour));
    // drawText expects the baseline, while y is the top of the cell.
    p->drawText(QPoint(x, y + fm.ascent()), text);
    EndPainter(p);
    Touch(cell);
}

// Takes UTF-8. With TA_UPDATECP the arguments x and y are ignored: text starts at the current
// position, which then moves right by the logical width of the text.
BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    const bool updateCp = (m_textAlign & TA_UPDATECP) != 0;
    const QPoint at = updateCp ? ToDevice(m_pos.x, m_pos.y) : ToDevice(x, y);
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    TextDevice(s, at, m_textAlign, nullptr);
    if (updateCp)
        m_pos.x += GetTextExtent(text).cx;
    return TRUE;
}

// A negative count means that the text ends at its terminating zero; otherwise count is a number
// of bytes, not characters.
BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count)
{
    return TextOut(x, y, std::string(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count)));
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const std::string& text)
{
    QRect clip;
    if (rect) {
        clip = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
        // ETO_OPAQUE fills the whole rectangle whatever the background mode. The text is limited
        // to that rectangle only if ETO_CLIPPED is given as well.
        if (options & ETO_OPAQUE) {
            CBrush bk(m_bkColour);
            FillDeviceRect(clip, bk, R2_COPYPEN);
        }
    }
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    TextDevice(s, ToDevice(x, y), m_textAlign, (rect && (options & ETO_CLIPPED)) ? &clip : nullptr);
    return TRUE;
}

// Measured in device pixels and divided by the scale to give logical units: 100 pixels at scale 2
// are 50 units.
CSize CDC::GetTextExtent(const std::string& text) const
{
    const QFontMetrics fm(CurrentQFont());
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const int w = fm.horizontalAdvance(s);
    const int h = fm.ascent() + fm.descent();
    return CSize(static_cast<int>(std::lround(w / std::abs(ScaleX()))),
                 static_cast<int>(std::lround(h / std::abs(ScaleY()))));
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    return GetTextExtent(std::string(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count)));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!tm)
        return FALSE;
    const QFont f = CurrentQFont();
    const QFontMetrics fm(f);
    const double sy = std::abs(ScaleY()), sx = std::abs(ScaleX());
    auto ly = [&](int v) { return static_cast<LONG>(std::lround(v / sy)); };
    auto lx = [&](int v) { return static_cast<LONG>(std::lround(v / sx)); };
    tm->tmAscent = ly(fm.ascent());
    tm->tmDescent = ly(fm.descent());
    tm->tmHeight = ly(fm.ascent() + fm.descent());
    // The part of the cell height beyond the font's pixel size, not allowed to go below zero.
    tm->tmInternalLeading = std::max<LONG>(0, ly(fm.ascent() + fm.descent() - f.pixelSize()));
    tm->tmExternalLeading = ly(std::max(0, fm.leading()));
    tm->tmAveCharWidth = lx(fm.averageCharWidth());
    tm->tmMaxCharWidth = lx(fm.maxWidth());
    tm->tmWeight = m_font.LogFont().lfWeight;
    return TRUE;
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
{
    return DrawText(std::string(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count)), rect,
                    format);
}

// Prepares the text, splits it into lines, then either measures or draws them. Layout is done in
// device pixels, while the returned height and any change to rect are in logical units.
int CDC::DrawText(const std::string& utf8, LPRECT rect, UINT format)
{
    if (!rect)
        return 0;
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // An ampersand marks the next character and is removed without drawing an underline. "&File"
    // becomes "File", "A&&B" becomes "A&B", and a single one at the end is dropped.
    if (!(format & DT_NOPREFIX)) {
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == '&' && i + 1 < text.size())
                ++i;
            else if (text[i] == '&')
                continue;
            out += text[i];
        }
        text = out;
    }
    // A tab becomes a fixed eight spaces and does not align to columns.
    if (format & DT_EXPANDTABS)
        text.replace('\t', QString(8, ' '));
    const QFont font = CurrentQFont();
    QPaintDevice* dev = m_painter ? m_painter->device() : static_cast<QPaintDevice*>(m_image);
    const QFontMetrics fm = dev ? QFontMetrics(font, dev) : QFontMetrics(font);
    const int lineH = fm.ascent() + fm.descent();
    QRect box = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);

    QStringList lines;
    if (format & DT_SINGLELINE) {
        lines << QString(text).replace('\n', ' ').remove('\r');
    } else {
        for (const QString& para : text.split('\n')) {
            QString p = para;
            p.remove('\r');
            if (!(format & DT_WORDBREAK)) {
                lines << p;
                continue;
            }
            QString current;
            // Words are added while the line still fits. A word wider than the box is not split:
            // it gets a line of its own and sticks out.
            for (const QString& word : p.split(' ')) {
                const QString trial = current.isEmpty() ? word : current + ' ' + word;
                if (!current.isEmpty() && fm.horizontalAdvance(trial) > box.width()) {
                    lines << current;
                    current = word;
                } else {
                    current = trial;
                }
            }
            // Also runs for an empty paragraph, so blank lines keep their height.
            lines << current;
        }
    }
    // Shortening comes before measuring, so DT_CALCRECT reports the width of the shortened text.
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (QString& l : lines)
            l = fm.elidedText(l, (format & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight, box.width());

    int widest = 0;
    for (const QString& l : lines)
        widest = std::max(widest, fm.horizontalAdvance(l));
    const int totalH = lineH * static_cast<int>(lines.size());
    const int logicalH = static_cast<int>(std::lround(totalH / std::abs(ScaleY())));

    if (format & DT_CALCRECT) {
        const int logicalW = static_cast<int>(std::lround(widest / std::abs(ScaleX())));
        // Text wrapped to several lines keeps the width it was wrapped to; otherwise the width
        // shrinks or grows to fit the widest line.
        if (!(format & DT_WORDBREAK) || lines.size() <= 1)
            rect->right = rect->left + logicalW;
        rect->bottom = rect->top + logicalH;
        return logicalH;
    }

    int y = box.top();
    // Vertical placement applies to single-line text alone. In a box at 10 with height 30 and a
    // line height of 16, centring gives 10 + 7 = 17 and bottom alignment gives 39 + 1 - 16 = 24.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = box.top() + (box.height() - lineH) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom() + 1 - lineH;
    }
    const QRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
    for (const QString& l : lines) {
        int x = box.left();
        if (format & DT_CENTER)
            x = box.left() + (box.width() - fm.horizontalAdvance(l)) / 2;
        else if (format & DT_RIGHT)
            x = box.left() + box.width() - fm.horizontalAdvance(l);
        // The position is already worked out here, so fixed alignment flags are passed and the one
        // set by SetTextAlign has no influence.
        TextDevice(l, QPoint(x, y), TA_LEFT | TA_TOP, clip);
        y += lineH;
    }
    return logicalH;
}

// --- blocks ------------------------------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop)
{
    // These operations do not read a source, so src may be null for them.
    if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(x, y, w, h, rop);
    if (!src)
        return FALSE;
    // The source covers the same device size as the destination.
    const QRect d = ToDeviceRect(x, y, x + w, y + h);
    // Giving the source rectangle the destination's device size means that BlitDevice sees equal
    // sizes and does not scale, even if the two DCs have different mappings.
    return BlitDevice(d, src, QRect(src->ToDevice(xs, ys), d.size()), rop);
}

// Each DC maps its own rectangle, and a difference in device size leads to scaling in BlitDevice.
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop)
{
    if (!src)
        return FALSE;
    return BlitDevice(ToDeviceRect(x, y, x + w, y + h), src, src->ToDeviceRect(xs, ys, xs + ws, ys + hs),
                      rop);
}

// Copies between device rectangles. The source has to be backed by an image; empty rectangles
// succeed without drawing.
BOOL CDC::BlitDevice(const QRect& d, CDC* src, const QRect& s, DWORD rop)
{
    if (!src->m_image)
        return FALSE;
    if (d.isEmpty() || s.isEmpty())
        return TRUE;
    const QImage& simg = *src->m_image;
    // Scaling and painter targets go through Qt, where rop is not consulted. Smoothing is off, so
    // scaled pixels stay hard-edged.
    if (!m_image || d.size() != s.size()) {
        QPainter* p = BeginPainter();
        if (!p)
            return FALSE;
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        p->drawImage(d, simg, s);
        EndPainter(p);
        if (m_image)
            Touch(d);
        return TRUE;
    }
    // Copy through a snapshot so that a blit within one image is safe.
    const QImage snap = (src->m_image == m_image) ? simg.copy(s) : QImage();
    const QImage& from = snap.isNull() ? simg : snap;
    // The snapshot holds just the source rectangle, so its coordinates start at zero.
    const QPoint base = snap.isNull() ? s.topLeft() : QPoint(0, 0);
    // Every pane repaints through here: the pixel loop keeps the bounds and
    // the raster operation out of its body.
    auto rows = [&](auto op) {
        const int fw = from.width(), fh = from.height();
        // Offsets from a destination pixel to its source pixel: with d.left() at 50 and the source
        // at 10, dx is -40, and column 50 reads column 10.
        const int dx = base.x() - d.left(), dy = base.y() - d.top();
        for (const QRect& c : m_clipRects) {
            const QRect a = d.intersected(c);
            // Keeps xx + dx within 0..fw - 1. For dx = -40 and a source 100 wide, the columns are
            // limited to 40..139, and destination pixels without a source stay as they are.
            const int x0 = std::max(a.left(), -dx), x1 = std::min(a.right(), fw - 1 - dx);
            if (x0 > x1)
                continue;
            for (int yy = a.top(); yy <= a.bottom(); ++yy) {
                const int sy = yy + dy;
                if (sy < 0 || sy >= fh)
                    continue;
                const auto* sl = reinterpret_cast<const DWORD*>(from.constScanLine(sy));
                auto* dl = reinterpret_cast<DWORD*>(m_image->scanLine(yy));
                for (int xx = x0; xx <= x1; ++xx)
                    dl[xx] = kOpaque | (op(sl[xx + dx], dl[xx]) & 0xFFFFFF);
            }
        }
    };
    // Has to come before rows is called, because the lambda reads m_clipRects as it stands.
    EffectiveClip();
    switch (rop) {
    case SRCPAINT:
        rows([](DWORD sp, DWORD dp) { return sp | dp; });
        break;
    case SRCAND:
        rows([](DWORD sp, DWORD dp) { return sp & dp; });
        break;
    case SRCINVERT:
        rows([](DWORD sp, DWORD dp) { return sp ^ dp; });
        break;
    case NOTSRCCOPY:
        rows([](DWORD sp, DWORD) { return ~sp; });
        break;
    // SRCCOPY and any operation not listed above are plain copies.
    default:
        rows([](DWORD sp, DWORD) { return sp; });
        break;
    }
    Touch(d);
    return TRUE;
}

BOOL CDC::ScrollDC(int dx, int dy, LPCRECT scroll, LPCRECT clip, CRgn* update, LPRECT updateRect)
{
    if (!m_image)
        return FALSE;
    // Mapping two points and subtracting them cancels the origins, leaving the distance in pixels.
    const QPoint o = ToDevice(0, 0), dd = ToDevice(dx, dy);
    const int ddx = dd.x() - o.x(), ddy = dd.y() - o.y();
    QRect area =
        scroll ? ToDeviceRect(scroll->left, scroll->top, scroll->right, scroll->bottom) : m_image->rect();
    QRect limit = clip ? ToDeviceRect(clip->left, clip->top, clip->right, clip->bottom) : area;
    limit = limit.intersected(m_image->rect());
    const QRegion visible = EffectiveClip().intersected(limit);
    // Target pixels that are visible and whose source lies both in the scrolled area and in the
    // image. That second condition keeps the shifted reads below inside the snapshot.
    const QRegion dest = visible.intersected(area.intersected(m_image->rect()).translated(ddx, ddy));
    // Source and target usually overlap, so the rows are read from a copy and can be written in
    // any order.
    const QImage snap = m_image->copy();
    for (const QRect& r : dest) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* sl = reinterpret_cast<const DWORD*>(snap.constScanLine(y - ddy));
            auto* dl = reinterpret_cast<DWORD*>(m_image->scanLine(y));
            std::copy(sl + r.left() - ddx, sl + r.right() + 1 - ddx, dl + r.left());
        }
    }
    // Visible pixels that received nothing and need repainting. Scrolling a 100 by 100 image down
    // by 10 leaves rows 0 to 9.
    const QRegion uncovered = visible.subtracted(dest);
    if (update) {
        update->CreateRectRgn(0, 0, 0, 0);
        // The region is returned in device pixels, whereas updateRect below is converted to
        // logical units.
        update->Region() = uncovered;
    }
    if (updateRect) {
        const QRect b = uncovered.boundingRect();
        POINT pts[2] = {{b.left(), b.top()}, {b.left() + b.width(), b.top() + b.height()}};
        // With nothing uncovered both corners are made equal, so the mapped result is still an
        // empty rectangle.
        if (b.isEmpty())
            pts[0] = pts[1] = POINT{0, 0};
        DPtoLP(pts, 2);
        *updateRect = CRect(pts[0], pts[1]);
    }
    Touch(visible.boundingRect());
    return TRUE;
}

// --- memory DC with its own bitmap -------------------------------------------------------------

CMemDC::CMemDC(CDC* compatible, int width, int height)
{
    // Has to come first, because SelectObject refuses a bitmap until the DC is a memory DC.
    CreateCompatibleDC(compatible);
    m_bitmap.CreateCompatibleBitmap(compatible, width, height);
    m_old = SelectObject(&m_bitmap);
}

// m_bitmap is destroyed before the base class, so the earlier bitmap is selected again to keep the
// base from pointing at a dead image.
CMemDC::~CMemDC()
{
    if (m_old)
        SelectObject(m_old);
}
