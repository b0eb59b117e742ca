/*
 * Keeps pens, brushes, fonts, bitmaps and regions as plain settings and Qt values, so creating one
 * means storing normalised fields and setting m_valid. GetLogPen and its counterparts test that
 * flag before they fill a caller's structure. Stock requests run from FromStock through one shared
 * table per type to CreateStockObject, which resets the object and lets the type's MakeStock
 * choose the values. Bitmaps can also come from factories, which must be registered under a number
 * before LoadBitmap asks for it.
 */
#include "platform/gfx/GdiObjects.h"

#include "platform/gfx/DC.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <map>
#include <mutex>

namespace {
// Stock objects live for the process, like the system's; one table a kind.
template <class T> T* stockObject(int index)
{
    // The map is never destroyed, so no static destructor at exit can take away an object that a
    // caller still points to.
    static auto* table = new std::map<int, T*>;
    static std::mutex lock;
    // The lock covers both lookup and creation, so two threads asking for the same index get one
    // object instead of making two.
    std::lock_guard guard(lock);
    auto it = table->find(index);
    if (it != table->end())
        return it->second;
    auto* object = new T;
    // A refused index is not stored, so a later request tries it again and gets nullptr again.
    if (!object->CreateStockObject(index)) {
        delete object;
        return nullptr;
    }
    (*table)[index] = object;
    return object;
}
} // namespace

// Clears the settings through the type's Reset but leaves the C++ object itself, which can be
// created again. A second call in a row returns FALSE.
BOOL CGdiObject::DeleteObject()
{
    if (!m_valid)
        return FALSE;
    Reset();
    m_valid = false;
    return TRUE;
}

// Resetting first lets MakeStock set only what differs from the defaults. An index the type
// doesn't handle leaves the object reset and invalid.
BOOL CGdiObject::CreateStockObject(int index)
{
    Reset();
    m_valid = MakeStock(index) != 0;
    return m_valid;
}

// --- pens -----------------------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    m_style = style;
    // A negative width is stored as 0, while 0 itself is kept and not raised to 1.
    m_width = width < 0 ? 0 : width;
    // Only the low 24 bits are colour: 0x02FFFFFF is stored as 0x00FFFFFF.
    m_colour = colour & 0xFFFFFF;
    m_valid = true;
    return TRUE;
}

// Returns the structure size on success and 0 when there is no pen or no buffer. The width travels
// in the x member and y is set to 0.
int CPen::GetLogPen(LOGPEN* lp) const
{
    if (!m_valid || !lp)
        return 0;
    lp->lopnStyle = static_cast<UINT>(m_style);
    lp->lopnWidth = POINT{m_width, 0};
    lp->lopnColor = m_colour;
    return sizeof(LOGPEN);
}

BOOL CPen::MakeStock(int index)
{
    switch (index) {
    case WHITE_PEN:
        return CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN:
        return CreatePen(PS_SOLID, 1, 0);
    case NULL_PEN:
        return CreatePen(PS_NULL, 1, 0);
    default:
        return FALSE;
    }
}

CPen* CPen::FromStock(int index)
{
    return stockObject<CPen>(index);
}

// --- brushes ----------------------------------------------------------------------

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    // A brush may be created again over an old one, so the former hatch or pattern has to go
    // first.
    Reset();
    m_kind = Kind::Solid;
    m_colour = colour & 0xFFFFFF;
    m_valid = true;
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour)
{
    // Tested before Reset, so a refused hatch leaves the existing brush as it was.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return FALSE;
    Reset();
    m_kind = Kind::Hatch;
    m_hatch = hatch;
    m_colour = colour & 0xFFFFFF;
    m_valid = true;
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    if (!bitmap || bitmap->Image().isNull())
        return FALSE;
    Reset();
    m_kind = Kind::Pattern;
    const QImage& src = bitmap->Image();
    // Taking the smaller of 8 and the real size keeps copy() inside the image, as it would
    // otherwise pad with blank pixels. A 5x20 bitmap gives a 5x8 pattern.
    m_pattern = src.copy(0, 0, std::min(8, src.width()), std::min(8, src.height()))
                    .convertToFormat(QImage::Format_RGB32);
    m_valid = true;
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return FALSE;
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        Reset();
        m_kind = Kind::Null;
        m_valid = true;
        return TRUE;
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    // Any other style, BS_PATTERN included, is refused and the brush stays unchanged.
    default:
        return FALSE;
    }
}

int CBrush::GetLogBrush(LOGBRUSH* lb) const
{
    if (!m_valid || !lb)
        return 0;
    lb->lbColor = m_colour;
    lb->lbHatch = m_hatch;
    switch (m_kind) {
    case Kind::Solid:
        lb->lbStyle = BS_SOLID;
        break;
    case Kind::Null:
        lb->lbStyle = BS_NULL;
        break;
    case Kind::Hatch:
        lb->lbStyle = BS_HATCHED;
        break;
    case Kind::Pattern:
        lb->lbStyle = BS_PATTERN;
        break;
    }
    return sizeof(LOGBRUSH);
}

BOOL CBrush::MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        return CreateSolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return CreateSolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return CreateSolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return CreateSolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return CreateSolidBrush(0);
    case NULL_BRUSH:
        // Setting the kind is enough here: CreateStockObject has already reset the other fields
        // and sets m_valid from the return value.
        m_kind = Kind::Null;
        return TRUE;
    default:
        return FALSE;
    }
}

CBrush* CBrush::FromStock(int index)
{
    return stockObject<CBrush>(index);
}

// --- fonts ---------------------------------------------------------------------------

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // A std::string can't be built from a null pointer, so a missing name becomes empty and
    // MakeQFont picks a face from the family bits.
    lf.lfFaceName = faceName ? faceName : "";
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return FALSE;
    m_lf = *lf;
    m_valid = true;
    return TRUE;
}

BOOL CFont::CreatePointFont(int pointSize10, LPCTSTR faceName)
{
    LOGFONT lf;
    // The minus sign marks a character height. For 80 tenths: 8 points * 96 / 72 = 10.67, stored
    // as -11.
    lf.lfHeight = -static_cast<LONG>(std::lround(pointSize10 / 10.0 * 96.0 / 72.0));
    lf.lfFaceName = faceName ? faceName : "";
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* lf) const
{
    if (!m_valid || !lf)
        return 0;
    *lf = m_lf;
    return sizeof(LOGFONT);
}

// Translates the stored LOGFONT afresh on each call, so the same font can serve several scales. It
// doesn't test m_valid: a font never created yields the 12-unit sans default.
QFont CFont::MakeQFont(double pixelsPerUnitY) const
{
    QFont f;
    std::string face = m_lf.lfFaceName;
    if (face.empty()) {
        // The high four bits hold the family and the low two the pitch: 49 splits into FF_MODERN
        // (48) and FIXED_PITCH (1).
        const int family = m_lf.lfPitchAndFamily & 0xF0;
        face = family == FF_ROMAN    ? "Liberation Serif"
               : family == FF_MODERN ? "Liberation Mono"
                                     : "Liberation Sans";
    }
    f.setFamily(QString::fromStdString(face));
    if (face == "Arial" || face == "Helvetica")
        f.setFamilies({QString::fromStdString(face), QStringLiteral("Liberation Sans")});
    int h = m_lf.lfHeight;
    double px;
    // At scale 1, height 0 gives 12 pixels, -11 gives 11, and 20 gives 16.6, rounded to 17 below.
    if (h == 0)
        px = 12.0;
    else if (h < 0)
        px = -h;
    else
        px = h * 0.83; // cell height includes internal leading
    // The scale is negative when the y axis is flipped, but a font size must be positive.
    px *= std::abs(pixelsPerUnitY);
    // Qt rejects a pixel size of 0, so a strongly reduced font stops at 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    // Weight 0 means "don't care" and becomes normal; other values are held to Qt's named range,
    // 100 to 900.
    f.setWeight(static_cast<QFont::Weight>(
        std::clamp(m_lf.lfWeight == 0 ? 400 : static_cast<int>(m_lf.lfWeight), 100, 900)));
    f.setItalic(m_lf.lfItalic != 0);
    f.setUnderline(m_lf.lfUnderline != 0);
    f.setStrikeOut(m_lf.lfStrikeOut != 0);
    if ((m_lf.lfPitchAndFamily & 0x3) == FIXED_PITCH)
        f.setFixedPitch(true);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    if (m_lf.lfQuality == NONANTIALIASED_QUALITY)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

BOOL CFont::MakeStock(int index)
{
    if (index != SYSTEM_FONT && index != DEFAULT_GUI_FONT)
        return FALSE;
    // Both accepted indexes give the same 11-pixel font.
    m_lf = LOGFONT{};
    m_lf.lfHeight = -11;
    m_lf.lfFaceName = "Liberation Sans";
    return TRUE;
}

CFont* CFont::FromStock(int index)
{
    return stockObject<CFont>(index);
}

// --- bitmaps -------------------------------------------------------------------------

namespace {
// Built on first use, so a registration made from a static initialiser in another source file
// already finds a working table.
std::map<UINT, BitmapFactory>& BitmapTable()
{
    static auto* table = new std::map<UINT, BitmapFactory>;
    return *table;
}
} // namespace

void AfxRegisterBitmap(UINT id, BitmapFactory factory)
{
    // Registering an id again replaces its earlier factory.
    BitmapTable()[id] = std::move(factory);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT /*planes*/, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    // Work goes into a local image, so an unsupported depth leaves the previous bitmap untouched.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(0xFF000000u);
    if (bits) {
        const auto* b = static_cast<const BYTE*>(bits);
        if (bitsPerPixel == 1) {
            // Bytes per row, rounded up to whole 16-bit words: width 16 needs 2 bytes, width 17
            // needs 4.
            const int stride = ((width + 15) / 16) * 2;
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x80 >> 2 =
            // 0x20. Clear bits keep the black fill.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (b[y * stride + x / 8] & (0x80 >> (x % 8)))
                        img.setPixel(x, y, 0xFFFFFFFFu);
        } else if (bitsPerPixel == 32) {
            // Rows of 32-bit data follow each other without padding. The top byte of each pixel is
            // replaced by 0xFF.
            const auto* p = static_cast<const DWORD*>(bits);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    img.setPixel(x, y, 0xFF000000u | (p[y * width + x] & 0xFFFFFF));
        } else {
            // The depth matters only when bits are given; without them any depth is accepted.
            return FALSE;
        }
    }
    m_image = img;
    m_valid = true;
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*dc*/, int width, int height)
{
    // Sizes below 1 are raised to 1, so an empty window area still gets a usable bitmap.
    return CreateBitmap(std::max(width, 1), std::max(height, 1), 1, 32, nullptr);
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    auto& table = BitmapTable();
    auto it = table.find(id);
    if (it == table.end() || !it->second)
        return FALSE;
    // The factory runs on every load; its result isn't cached, and a null image makes the load
    // fail.
    return FromImage(it->second());
}

BOOL CBitmap::FromImage(const QImage& image)
{
    if (image.isNull())
        return FALSE;
    // Converting here upholds the 32-bit format that GetBitmap reports.
    m_image = image.convertToFormat(QImage::Format_RGB32);
    m_valid = true;
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bm) const
{
    if (!m_valid || !bm)
        return 0;
    bm->bmType = 0;
    bm->bmWidth = m_image.width();
    bm->bmHeight = m_image.height();
    bm->bmWidthBytes = static_cast<LONG>(m_image.bytesPerLine());
    bm->bmPlanes = 1;
    bm->bmBitsPixel = 32;
    bm->bmBits = nullptr;
    return sizeof(BITMAP);
}

// --- regions -------------------------------------------------------------------------

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b)
{
    CRect rc(l, t, r, b);
    // Corners may come in any order: (10, 10, 2, 4) becomes left 2, top 4, 8 wide and 6 high.
    rc.NormalizeRect();
    m_region = QRegion(rc.left, rc.top, rc.Width(), rc.Height());
    m_valid = true;
    return TRUE;
}

BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b)
{
    CRect rc(l, t, r, b);
    rc.NormalizeRect();
    m_region = QRegion(rc.left, rc.top, rc.Width(), rc.Height(), QRegion::Ellipse);
    m_valid = true;
    return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    QPolygon poly;
    // With a count of 0 the points aren't read and the region is empty but valid.
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    m_region = QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    m_valid = true;
    return TRUE;
}

void CRgn::SetRectRgn(int l, int t, int r, int b)
{
    CreateRectRgn(l, t, r, b);
}

int CRgn::Complexity() const
{
    if (m_region.isEmpty())
        return NULLREGION;
    return m_region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Stores the combination of a and b in this region, which may itself be one of them, since Qt
// builds the result before it is assigned. Only RGN_COPY accepts a null b, which CopyRgn relies
// on. On ERROR the region is unchanged.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    if (!a)
        return ERROR;
    if (mode != RGN_COPY && !b)
        return ERROR;
    switch (mode) {
    case RGN_AND:
        m_region = a->m_region.intersected(b->m_region);
        break;
    case RGN_OR:
        m_region = a->m_region.united(b->m_region);
        break;
    case RGN_XOR:
        m_region = a->m_region.xored(b->m_region);
        break;
    case RGN_DIFF:
        m_region = a->m_region.subtracted(b->m_region);
        break;
    case RGN_COPY:
        m_region = a->m_region;
        break;
    default:
        return ERROR;
    }
    m_valid = true;
    return Complexity();
}

int CRgn::OffsetRgn(int dx, int dy)
{
    m_region.translate(dx, dy);
    return Complexity();
}

// Any overlap counts; the rectangle need not lie wholly inside.
BOOL CRgn::RectInRegion(LPCRECT r) const
{
    const CRect rc(r);
    return m_region.intersects(QRect(rc.left, rc.top, rc.Width(), rc.Height()));
}

int CRgn::GetRgnBox(LPRECT r) const
{
    // QRect::right() is the last column inside, so the outer edge is computed as left + width: 10
    // columns from 2 end at 12, not 11.
    const QRect b = m_region.boundingRect();
    *r = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return Complexity();
}
