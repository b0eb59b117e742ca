#pragma once
// Drawing objects: pens, brushes, fonts, bitmaps and regions. A device
// context copies an object's settings when it is selected, so an object may
// be destroyed while the DC still draws with what it selected.
#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"

#include <QFont>
#include <QImage>
#include <QRegion>

#include <functional>

// Pen styles.
enum : int
{
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};
// Hatch styles.
enum : int
{
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};
// Stock objects.
enum : int
{
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    SYSTEM_FONT = 13,
    DEFAULT_GUI_FONT = 17,
};
// Font parameters.
enum : int
{
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_LIGHT = 300,
    FW_NORMAL = 400,
    FW_MEDIUM = 500,
    FW_SEMIBOLD = 600,
    FW_BOLD = 700,
    FW_HEAVY = 900,
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    OUT_DEFAULT_PRECIS = 0,
    CLIP_DEFAULT_PRECIS = 0,
    DEFAULT_QUALITY = 0,
    DRAFT_QUALITY = 1,
    PROOF_QUALITY = 2,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
    DEFAULT_PITCH = 0,
    FIXED_PITCH = 1,
    VARIABLE_PITCH = 2,
    FF_DONTCARE = 0,
    FF_ROMAN = 16,
    FF_SWISS = 32,
    FF_MODERN = 48,
};

struct LOGPEN
{
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH
{
    UINT lbStyle; // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN
    COLORREF lbColor;
    LONG_PTR lbHatch;
};
enum : UINT
{
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HOLLOW = BS_NULL,
    BS_HATCHED = 2,
    BS_PATTERN = 3
};

struct LOGFONT
{
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    std::string lfFaceName;
};

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

class CGdiObject
{
  public:
    virtual ~CGdiObject() = default;
    // TRUE once the object has been created (a handle exists).
    BOOL IsValid() const { return m_valid; }
    BOOL DeleteObject();
    // Makes this object a copy of stock object `index` (pens and brushes).
    BOOL CreateStockObject(int index);
    void* GetSafeHandle() const { return m_valid ? const_cast<CGdiObject*>(this) : nullptr; }
    operator void*() const { return GetSafeHandle(); }

  protected:
    virtual void Reset() = 0;
    virtual BOOL MakeStock(int index) = 0;
    bool m_valid = false;
};

class CPen : public CGdiObject
{
  public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL CreatePenIndirect(const LOGPEN* lp)
    {
        return CreatePen(lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
    }
    int GetLogPen(LOGPEN* lp) const;

    int Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Colour() const { return m_colour; }

    static CPen* FromStock(int index);

  protected:
    void Reset() override { m_style = PS_SOLID, m_width = 1, m_colour = 0; }
    BOOL MakeStock(int index) override;

  private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_colour = 0;
};

class CBitmap;

class CBrush : public CGdiObject
{
  public:
    enum class Kind
    {
        Solid,
        Null,
        Hatch,
        Pattern
    };

    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }
    explicit CBrush(CBitmap* pattern) { CreatePatternBrush(pattern); }
    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateHatchBrush(int hatch, COLORREF colour);
    // The pattern is the bitmap's top-left 8x8 pixels, copied.
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lb);
    int GetLogBrush(LOGBRUSH* lb) const;

    Kind GetKind() const { return m_kind; }
    COLORREF Colour() const { return m_colour; }
    int Hatch() const { return m_hatch; }
    const QImage& Pattern() const { return m_pattern; }

    static CBrush* FromStock(int index);

  protected:
    void Reset() override
    {
        m_kind = Kind::Solid, m_colour = RGB(255, 255, 255), m_hatch = 0, m_pattern = {};
    }
    BOOL MakeStock(int index) override;

  private:
    Kind m_kind = Kind::Solid;
    COLORREF m_colour = RGB(255, 255, 255);
    int m_hatch = 0;
    QImage m_pattern;
};

class CFont : public CGdiObject
{
  public:
    // Height < 0: character height in logical units; > 0: cell height; 0: default (12).
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    BOOL CreateFontIndirect(const LOGFONT* lf);
    // Size in tenths of a point, as at 96 dots per inch.
    BOOL CreatePointFont(int pointSize10, LPCTSTR faceName);
    int GetLogFont(LOGFONT* lf) const;
    const LOGFONT& LogFont() const { return m_lf; }

    // The Qt font for a given number of device pixels per logical unit (y).
    QFont MakeQFont(double pixelsPerUnitY) const;

    static CFont* FromStock(int index);

  protected:
    void Reset() override { m_lf = LOGFONT{}; }
    BOOL MakeStock(int index) override;

  private:
    LOGFONT m_lf;
};

class CBitmap : public CGdiObject
{
  public:
    // bits: rows of `bitsPerPixel` (1 or 32) pixels, each row padded to 16 bits
    // for 1-bit data; a set bit is white. Null bits give a black bitmap.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    // A bitmap of the registered resource table (see AfxRegisterBitmap).
    BOOL LoadBitmap(UINT id);
    int GetBitmap(BITMAP* bm) const;
    CSize GetBitmapDimension() const { return {m_image.width(), m_image.height()}; }

    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    BOOL FromImage(const QImage& image);

  protected:
    void Reset() override { m_image = {}; }
    BOOL MakeStock(int) override { return FALSE; }

  private:
    QImage m_image; // always Format_RGB32
};

// Bitmaps "drawn in code" are registered by number by the resource tables.
using BitmapFactory = std::function<QImage()>;
void AfxRegisterBitmap(UINT id, BitmapFactory factory);

enum : int
{
    ERROR = 0,
    NULLREGION = 1,
    SIMPLEREGION = 2,
    COMPLEXREGION = 3
};
enum : int
{
    RGN_AND = 1,
    RGN_OR = 2,
    RGN_XOR = 3,
    RGN_DIFF = 4,
    RGN_COPY = 5
};

class CRgn : public CGdiObject
{
  public:
    BOOL CreateRectRgn(int l, int t, int r, int b);
    BOOL CreateRectRgnIndirect(LPCRECT r) { return CreateRectRgn(r->left, r->top, r->right, r->bottom); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    void SetRectRgn(int l, int t, int r, int b);
    void SetRectRgn(LPCRECT r) { SetRectRgn(r->left, r->top, r->right, r->bottom); }
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }
    int OffsetRgn(int dx, int dy);
    BOOL PtInRegion(int x, int y) const { return m_region.contains(QPoint(x, y)); }
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT r) const;
    int GetRgnBox(LPRECT r) const;
    BOOL EqualRgn(const CRgn* o) const { return m_region == o->m_region; }

    QRegion& Region() { return m_region; }
    const QRegion& Region() const { return m_region; }

  protected:
    void Reset() override { m_region = {}; }
    BOOL MakeStock(int) override { return FALSE; }
    int Complexity() const;

  private:
    QRegion m_region;
};
