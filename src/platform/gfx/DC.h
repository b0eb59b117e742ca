#pragma once
// A device context: the framework's drawing vocabulary over QPainter.
//
// Targets: a window surface or memory bitmap (a QImage; lines, fills, raster
// operations and brush patterns are drawn pixel-exact with the old GDI rules)
// or a printer/PDF device (drawn through a QPainter; raster operations other
// than copy are not available there and draw as copy).
//
// Coordinates given to the drawing functions are logical; the mapping mode
// turns them into device pixels. Rectangles exclude right and bottom, lines
// exclude their last point, so drawing a figure twice with R2_NOT or
// R2_NOTXORPEN restores every pixel.
#include "platform/gfx/GdiObjects.h"

#include <QPainter>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPaintDevice;

// Raster operations of pens and brushes.
enum : int
{
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};
// Background modes.
enum : int
{
    TRANSPARENT = 1,
    OPAQUE = 2
};
// Mapping modes.
enum : int
{
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8
};
// Polygon fill modes.
enum : int
{
    ALTERNATE = 1,
    WINDING = 2
};
// Text alignment.
enum : UINT
{
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};
// DrawText flags.
enum : UINT
{
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_TABSTOP = 0x80,
    DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
    DT_WORD_ELLIPSIS = 0x40000,
};
// ExtTextOut options.
enum : UINT
{
    ETO_OPAQUE = 0x2,
    ETO_CLIPPED = 0x4
};
// Block transfer operations.
enum : DWORD
{
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    NOTSRCCOPY = 0x00330008,
    DSTINVERT = 0x00550009,
    PATCOPY = 0x00F00021,
    PATINVERT = 0x005A0049,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};
// Device capabilities.
enum : int
{
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    RASTERCAPS = 38,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};

struct TEXTMETRIC
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};

class CDC
{
  public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // --- targets -------------------------------------------------------
    // A memory DC: draws into whatever bitmap is selected (1x1 until then).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // Draw on an image owned elsewhere (a window surface). `touched`, when
    // set, hears every device rectangle that drawing changed.
    void AttachImage(QImage* image, std::function<void(const QRect&)> touched = {});
    // Draw through a painter that is already active on a device (printer,
    // PDF, widget). `printing` makes IsPrinting() answer TRUE.
    void AttachPainter(QPainter* painter, bool printing);
    void* GetSafeHdc() const { return (m_image || m_painter) ? const_cast<CDC*>(this) : nullptr; }
    operator void*() const { return GetSafeHdc(); }
    // The image drawn into (null for painter targets).
    QImage* TargetImage() const { return m_image; }
    // The base clip in device pixels (the paint region of a paint DC); an
    // empty region means the whole device.
    void SetDeviceClip(const QRegion& region);

    BOOL IsPrinting() const { return m_printing; }
    // A printing DC that draws a picture for the screen's eyes (a PDF or SVG
    // export): colours stay, where printing would use black-and-white patterns.
    void SetKeepColour(bool on) { m_keepColour = on; }
    BOOL KeepsColour() const { return m_keepColour; }
    int GetDeviceCaps(int index) const;

    int SaveDC();
    BOOL RestoreDC(int saved);

    // --- objects --------------------------------------------------------
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region) { return SelectClipRgn(region); }
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const { return m_penObj; }
    CBrush* GetCurrentBrush() const { return m_brushObj; }
    CFont* GetCurrentFont() const { return m_fontObj; }
    CBitmap* GetCurrentBitmap() const { return m_bitmapObj; }

    // --- attributes -------------------------------------------------------
    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return m_textColour; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_bkColour; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_textAlign; }
    int SetROP2(int mode);
    int GetROP2() const { return m_rop2; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_fillMode; }
    // The brush origin is in device pixels, as in the old framework.
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }
    CPoint GetBrushOrg() const { return m_brushOrg; }

    // --- mapping ----------------------------------------------------------
    int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetWindowOrg() const { return m_winOrg; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const { return m_winExt; }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const { return m_vpOrg; }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const { return m_vpExt; }
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void LPtoDP(LPSIZE size) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    void DPtoLP(LPSIZE size) const;

    // --- clipping (rectangles logical, regions device) ------------------------
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
    BOOL RectVisible(LPCRECT r) const;

    // --- lines and figures ----------------------------------------------------
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_pos; }
    BOOL Polyline(const POINT* points, int count);
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int ew, int eh);
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    COLORREF SetPixel(int x, int y, COLORREF c);
    COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // --- fills ----------------------------------------------------------------
    // Fills ignore the raster operation, as the old framework's do.
    void FillRect(LPCRECT r, CBrush* brush);
    void FillSolidRect(LPCRECT r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void FrameRect(LPCRECT r, CBrush* brush);
    void InvertRect(LPCRECT r);
    // Dotted XOR outline; drawing it again removes it.
    void DrawFocusRect(LPCRECT r);
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL InvertRgn(CRgn* region);

    // --- text ----------------------------------------------------------------
    BOOL TextOut(int x, int y, const std::string& text);
    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const std::string& text);
    // Returns the height of the text in logical units; with DT_CALCRECT
    // only measures and widens/heightens `rect`.
    int DrawText(const std::string& text, LPRECT rect, UINT format);
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    CSize GetTextExtent(const std::string& text) const;
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetOutputTextExtent(const std::string& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRIC* tm) const;

    // --- blocks ---------------------------------------------------------------
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop);
    // Moves the pixels of `scroll` (whole device when null) by dx, dy, clipped
    // to `clip`; reports the uncovered device area in `update`/`updateRect`.
    BOOL ScrollDC(int dx, int dy, LPCRECT scroll, LPCRECT clip, CRgn* update, LPRECT updateRect);

    // Device pixels per logical unit.
    double ScaleX() const;
    double ScaleY() const;

    // A DC that only answers GetDeviceCaps for `device` (a printer's
    // measurements); `keep` holds the device alive.
    void AttachMetrics(QPaintDevice* device, std::shared_ptr<void> keep);

  private:
    struct Saved;

    // Geometry (device space).
    QPoint ToDevice(int x, int y) const;
    QRect ToDeviceRect(int l, int t, int r, int b) const;
    std::vector<QPoint> ToDevicePoints(const POINT* points, int count) const;
    const QRegion& EffectiveClip() const;
    QRect DeviceBounds() const;
    int DevicePenWidth() const;
    QFont CurrentQFont() const;
    void ClipChanged() { m_clipDirty = true; }
    // The user clip becomes the current clip combined with region (RGN_AND, ...).
    int CombineClip(const QRegion& region, int mode);

    // Raster engine (image targets), all in device pixels.
    void Touch(const QRect& r);
    void PlotPixel(int x, int y, DWORD rgb, int rop);
    void PlotSpan(int y, int x0, int x1, DWORD rgb, int rop);
    void FillDeviceRect(const QRect& r, const CBrush& brush, int rop);
    void FillMask(const QImage& mask, QPoint origin, const CBrush& brush, int rop);
    void ThinLine(QPoint a, QPoint b, bool restartPattern);
    void FrameDeviceRect(const QRect& r);
    DWORD BrushPixel(const CBrush& brush, int x, int y, bool& draw) const;
    QImage PaintMask(const QRect& bounds, const std::function<void(QPainter&)>& paint) const;
    void TextDevice(const QString& text, QPoint pos, UINT align, const QRect* clipRect);
    BOOL BlitDevice(const QRect& dest, CDC* src, const QRect& source, DWORD rop);

    // Both engines.
    void DrawPolyline(const std::vector<QPoint>& pts, bool closed);
    void FillPolygon(const std::vector<QPoint>& pts);
    // A closed figure: filled with the brush, outlined with the pen.
    void DrawFigure(const QRect& bounds, const std::function<void(QPainter&)>& draw);
    QPainter* BeginPainter();
    void EndPainter(QPainter* p);
    QPen QtPen() const;
    QBrush QtBrush(const CBrush& brush) const;

    QImage* m_image = nullptr;
    QPainter* m_painter = nullptr;
    QPaintDevice* m_metrics = nullptr;
    std::shared_ptr<void> m_keep;
    bool m_printing = false;
    bool m_keepColour = false;
    std::function<void(const QRect&)> m_touched;
    std::optional<QRegion> m_deviceClip;
    std::optional<QRegion> m_userClip;
    mutable QRegion m_clipCache;
    mutable QRect m_clipBox;
    mutable std::vector<QRect> m_clipRects;
    mutable bool m_clipDirty = true;
    mutable QSize m_clipForSize;

    int m_mapMode = MM_TEXT;
    CPoint m_winOrg, m_vpOrg;
    CSize m_winExt{1, 1}, m_vpExt{1, 1};

    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
    CPen* m_penObj = nullptr;
    CBrush* m_brushObj = nullptr;
    CFont* m_fontObj = nullptr;
    CBitmap* m_bitmapObj = nullptr;
    std::unique_ptr<CBitmap> m_ownBitmap;
    bool m_memory = false;

    COLORREF m_textColour = RGB(0, 0, 0);
    COLORREF m_bkColour = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    UINT m_textAlign = TA_LEFT | TA_TOP;
    int m_rop2 = R2_COPYPEN;
    int m_fillMode = ALTERNATE;
    CPoint m_brushOrg;
    CPoint m_pos;
    int m_dashPhase = 0;
    mutable QFont m_fontCache;
    mutable LOGFONT m_fontCacheLf;
    mutable double m_fontCacheScale = 0;
    mutable bool m_fontCacheValid = false;

    std::vector<std::unique_ptr<Saved>> m_saved;
};

// A memory DC with its own bitmap of the given device size, for drawing off
// screen and copying the result with BitBlt.
class CMemDC : public CDC
{
  public:
    CMemDC(CDC* compatible, int width, int height);
    ~CMemDC() override;
    CBitmap& Bitmap() { return m_bitmap; }

  private:
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};
