// Printing, the print range setup, the picture copy and the picture drawing
// of the waveform window: every page is the screen's panes drawn by their
// own painters at one logical unit per 1/100 inch.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/DialogWrapper.h"
#include "base/TimeText.h"
#include "base/UpdateHint.h"
#include "base/WaveAccessor.h"
#include "display/DisplayAccess.h"
#include "display/PrintRangeDlg.h"
#include "display/WaveMarkerSet.h"
#include "display/WavePrinting.h"
#include "display/WaveRuler.h"
#include "display/WaveSideColumn.h"
#include "display/WaveSignalValue.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveSignal.h"
#include "platform/gfx/DC.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/Messages.h"
#include "resources/PrintStrings.h"

namespace {

// The last choice is offered again: these live for the process.
struct SPrintSettings
{
    // The printed span from start to end, and range, the time that one page's width covers.
    CWaveWindow::Time start = 0, end = 0, range = 0;
    int perRow = 1;
    int total = -1; // -1: not set up yet
    int mode = CPrintRangeDlg::eInView;
    std::vector<std::uint16_t> savedRows; // selected rows when the command began
    int savedFirstRow = 0;
    int savedScrollY = -1; // where the panes stood, put back exactly
    CSize page{1000, 700}; // 1/100 inch
    int rowsPerPage = 1;
    // False from the start of a print command until RestoreAfterPrinting has run; it tells
    // PrintCommand whether the selection and scroll position still have to be put back.
    bool restored = true;
};
SPrintSettings g_print;

// Computes a * b / c in 64 bits, rounded to nearest for non-negative values; a zero divisor gives
// 0. A width of 210 mm becomes (210 * 1000 + 127) / 254 = 827 hundredths of an inch.
int MulDivInt(int a, int b, int c)
{
    return c ? static_cast<int>((static_cast<long long>(a) * b + c / 2) / c) : 0;
}

CWaveWindow::Time SatAdd(long long a, long long b)
{
    // The sum is made in 64 bits and clamped to 0..kTimeEnd, so a page far to the right cannot
    // wrap the 32-bit Time.
    return static_cast<CWaveWindow::Time>(std::clamp(a + b, 0LL, static_cast<long long>(NWave::kTimeEnd)));
}

// Rows of the group: first and last occupied, and of the selected ones.
void RowSpan(CWaveGroup* g, bool selectedOnly, int& first, int& last)
{
    // Both stay -1 when no row qualifies. Otherwise gaps count as part of the span: occupied rows
    // 2, 5 and 9 give 2 and 9.
    first = last = -1;
    if (!g)
        return;
    for (int r = 0; r < CWaveGroup::kRowCount; ++r)
        if (CWaveSignal* p = g->rowHead(r))
            if (!selectedOnly || p->IsSelected()) {
                if (first < 0)
                    first = r;
                last = r;
            }
}

} // namespace

namespace NWave::Print {
int TotalPages()
{
    return g_print.total;
}
void ResetSettings()
{
    g_print = SPrintSettings();
}
} // namespace NWave::Print

// Runs the range dialog and moves its answer into g_print. False means that the user cancelled, an
// entry was refused or the page count was declined, and the caller must not draw. The page size
// and rows per page are renewed on each call, whatever the dialog returns.
bool CWaveWindow::PrintSetup()
{
    CWaveGroup* g = GetGroup();
    int wmm = 0, hmm = 0;
    g_print.page = DefaultPrinterPageMM(wmm, hmm)
                       ? CSize(MulDivInt(wmm, 1000, 254), MulDivInt(hmm, 1000, 254))
                       : CSize(1000, 700);

    // The default: a page width's pixels of time from the visible start, on the ruler's steps.
    CWaveRuler* ruler = m_accessor ? m_accessor->getRuler() : nullptr;
    long long major = 1;
    if (ruler)
        major =
            std::max<long long>(1, static_cast<long long>(ruler->GetTickStep().step) * ruler->GetDivisor());
    // One logical unit of page width stands for one screen pixel, so a page of 827 units at 2 time
    // units per pixel spans 1654.
    const long long span = static_cast<long long>(g_print.page.cx * m_timePerPixel + 0.5);
    long long s = m_visibleStart, e = SatAdd(m_visibleStart, span);
    // Both ends are rounded down to a multiple of major: with major 100, 130 to 580 becomes 100 to
    // 500. If rounding leaves nothing between them, the unrounded span is used from the rounded
    // start.
    s -= s % major;
    e -= e % major;
    if (e <= s)
        e = SatAdd(s, std::max(1LL, span));
    // A total of -1 asks for fresh defaults from the current view. With any other total the dialog
    // opens on the times left from the previous setup. The signals mode is not reset here and
    // carries over in both cases.
    if (g_print.total == -1) {
        g_print.start = static_cast<Time>(s);
        g_print.end = static_cast<Time>(e);
        g_print.range = std::max<Time>(1, g_print.end - g_print.start);
        g_print.perRow = 1;
    }

    NWave::CDialogWrapper<CPrintRangeDlg> dlg(m_accessor, this);
    // Rows under the ruler: the page's height less the ruler's, so no row is cut off.
    g_print.rowsPerPage =
        std::max(1, (static_cast<int>(g_print.page.cy) - RulerHeight()) / std::max(1, RowPitch()));
    dlg->rowsPerPage = g_print.rowsPerPage;
    int first = -1, last = -1;
    RowSpan(g, false, first, last);
    dlg->verticalPagesAll = first < 0 ? 1 : (last - first - 1) / dlg->rowsPerPage + 1;
    RowSpan(g, true, dlg->firstSelectedRow, dlg->lastSelectedRow);
    Time ds = 0, de = 0;
    if (g)
        g->GetDataRange(ds, de);
    dlg->dataStart = ds;
    dlg->dataEnd = de;
    dlg->dataStartText = NWave::TimeToText(ds);
    dlg->dataEndText = NWave::TimeToText(de);
    dlg->startText = NWave::TimeToText(g_print.start);
    dlg->endText = NWave::TimeToText(g_print.end);
    dlg->rangeText = NWave::TimeToText(g_print.range);
    dlg->pagesPerRow = g_print.perRow;
    dlg->signalsMode = g_print.mode;
    if (dlg->DoModal() != IDOK)
        return false;

    // The texts are parsed into locals first, so an invalid entry leaves the stored times
    // unchanged. A page must cover at least one time unit, and the end must lie after the start.
    Time start = 0, end = 0, range = 0;
    if (!NWave::TextToTime(dlg->startText, start) || !NWave::TextToTime(dlg->endText, end) ||
        !NWave::TextToTime(dlg->rangeText, range) || range < 1 || end <= start) {
        AfxMessageBox(NWave::PrintStr::kInvalidTime, MB_ICONEXCLAMATION);
        return false;
    }
    g_print.start = start;
    g_print.end = end;
    g_print.range = range;
    g_print.total = dlg->totalPages;
    g_print.perRow = std::max(1, dlg->pagesPerRow);
    g_print.mode = dlg->signalsMode;
    // The stored settings are already updated at this point, so after this refusal the next setup
    // offers them again.
    if (g_print.mode == CPrintRangeDlg::eSelected && (!g || g->GetSelectCount() == 0)) {
        AfxMessageBox(NWave::PrintStr::kNoSelection, MB_ICONEXCLAMATION);
        return false;
    }
    if (g_print.total > 49) {
        char text[128];
        std::snprintf(text, sizeof text, NWave::PrintStr::kManyPages, g_print.total);
        if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
    }
    return true;
}

// The selected rows are saved before printing starts, because OnBeginPrinting may select
// everything. A finished page loop restores through OnEndPrinting; the check afterwards covers the
// case where that never ran. After a print the total returns to -1, so the next setup takes its
// times from the view; after a preview the chosen times stay.
void CWaveWindow::PrintCommand(bool preview)
{
    CWaveGroup* g = GetGroup();
    if (!g || !PrintSetup())
        return;
    g->selectedRowIndices(g_print.savedRows);
    g_print.restored = false;
    if (preview)
        OnFilePrintPreview();
    else
        OnFilePrint();
    if (!g_print.restored) // the print dialog was cancelled: no page loop ran
        RestoreAfterPrinting();
    if (!preview)
        g_print.total = -1;
}

BOOL CWaveWindow::OnPreparePrinting(CPrintInfo* info)
{
    if (!info)
        return FALSE;
    // The total may still be -1 if no setup has run, and a job needs at least one page.
    info->SetMaxPage(static_cast<UINT>(std::max(1, g_print.total)));
    return DoPreparePrinting(info);
}

// Records where the panes stand, since OnPrint scrolls them from page to page. Without a window
// the scroll position is -1, and the restore falls back on the saved first row.
void CWaveWindow::OnBeginPrinting(CDC*, CPrintInfo*)
{
    CWaveGroup* g = GetGroup();
    g_print.savedFirstRow = g ? g->firstClientRow() : 0;
    g_print.savedScrollY = GetSafeHwnd() ? GetScrollPosition().y : -1;
    // Every signal can be drawn; the pages choose the rows.
    if (g && g_print.mode != CPrintRangeDlg::eSelected)
        g->selectAll();
}

// Draws one page. The page number is split into a column, which picks the time range, and a
// vertical page, which picks the first row; the panes are scrolled to that row and DrawPage does
// the rest.
void CWaveWindow::OnPrint(CDC* dc, CPrintInfo* info)
{
    CWaveGroup* g = GetGroup();
    if (!dc || !info || !g)
        return;
    const int dpiX = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    // The printable area in 1/100 inch: 4961 dots at 600 dpi give 827 units. The mapping below
    // makes 100 logical units equal one inch of dots, and the anisotropic mode has to be set first
    // for the extents to take effect.
    const CSize size(MulDivInt(dc->GetDeviceCaps(HORZRES), 100, dpiX),
                     MulDivInt(dc->GetDeviceCaps(VERTRES), 100, dpiY));
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(100, 100);
    dc->SetViewportExt(dpiX, dpiY);

    const int n = static_cast<int>(info->m_nCurPage);
    const int p = std::max(1, g_print.perRow);
    // Pages run left to right, then down. With 3 pages per row, page 5 gives v = 2 and h = 2; with
    // start 0 and range 1000 it covers 1000 to 2000.
    const int v = (n - 1) / p + 1, h = (n - 1) % p + 1;
    const Time t0 = SatAdd(g_print.start, static_cast<long long>(h - 1) * g_print.range);
    const Time t1 = SatAdd(t0, g_print.range);

    // The first row of the vertical page.
    const int rowsPerPage = g_print.rowsPerPage;
    int first = -1, last = -1;
    if (g_print.mode == CPrintRangeDlg::eInView) {
        first = g_print.savedFirstRow;
        last = CWaveGroup::kRowCount - 1;
    } else {
        RowSpan(g, g_print.mode == CPrintRangeDlg::eSelected, first, last);
    }
    // The page starts at a computed row, which may be empty, so the loop moves on to the next
    // occupied one. With first 2 and 26 rows per page, the second vertical page starts looking at
    // row 28.
    int row = first < 0 ? -1 : first + (v - 1) * rowsPerPage;
    CWaveSignal* head = nullptr;
    for (int r = std::max(row, 0); row >= 0 && r <= last && !head; ++r)
        head = g->rowHead(r);
    // No occupied row from here on means the signals have run out, and the print loop is told to
    // stop. The first vertical page is drawn even then.
    if (!head && v > 1) {
        info->m_bContinuePrinting = FALSE;
        return;
    }
    // In-view pages keep the panes where the user left them; the other modes bring the page's
    // first signal to the top.
    if (head && g_print.mode != CPrintRangeDlg::eInView) {
        int top = 0, bottom = 0;
        head->GetBand(top, bottom);
        ScrollPanesTo(std::max(0, top));
    }
    DrawPage(dc, size, t0, t1);
}

void CWaveWindow::OnEndPrinting(CDC*, CPrintInfo*)
{
    RestoreAfterPrinting();
}

// Puts back scroll position and selection, whether called by the end of the page loop or by
// PrintCommand. The flag is set first so that PrintCommand does not restore a second time.
void CWaveWindow::RestoreAfterPrinting()
{
    g_print.restored = true;
    CWaveGroup* g = GetGroup();
    if (!g)
        return;
    // The exact position is used once and then cleared to -1. Without it the panes go to the saved
    // first row, or to the top if that row is empty.
    if (g_print.savedScrollY >= 0) {
        ScrollPanesTo(g_print.savedScrollY);
        g_print.savedScrollY = -1;
    } else if (CWaveSignal* p = g->rowHead(g_print.savedFirstRow)) {
        int top = 0, bottom = 0;
        p->GetBand(top, bottom);
        ScrollPanesTo(std::max(0, top));
    } else {
        ScrollPanesTo(0);
    }
    // Selected mode never selected all rows, so there is nothing to clear before the saved rows
    // are selected again.
    if (g_print.mode != CPrintRangeDlg::eSelected)
        g->deselectAll();
    g->selectRows(g_print.savedRows);
    NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
}

// All three panes follow the shared vertical position.
void CWaveWindow::ScrollPanesTo(int y)
{
    if (!GetSafeHwnd())
        return;
    // Each pane keeps its own horizontal position; y alone is shared.
    ScrollToPosition(CPoint(GetScrollPosition().x, y));
    if (CScrollView* nv = NamesColumn())
        nv->ScrollToPosition(CPoint(nv->GetScrollPosition().x, y));
    if (CWaveSignalValue* vv = m_accessor ? m_accessor->getValueView() : nullptr)
        vv->ScrollToPosition(CPoint(vv->GetScrollPosition().x, y));
}

// PrintSetup's rows per page and DrawPage's layout both use this height, so they agree on where
// the rows begin. Without a ruler window it is 36.
int CWaveWindow::RulerHeight() const
{
    CWaveRuler* ruler = m_accessor ? m_accessor->getRuler() : nullptr;
    if (!ruler || !ruler->GetSafeHwnd())
        return 36;
    CRect r;
    ruler->GetClientRect(&r);
    return r.Height();
}

// Draws names, values, waveform and ruler into one page of the given size. The painters read the
// window's own visible range and layout, so the page's range is put into the window for the
// duration and the screen's range is set again at the end. Vertically the page starts at the
// current scroll position, which callers must set beforehand.
void CWaveWindow::DrawPage(CDC* dc, CSize size, Time t0, Time t1)
{
    if (!dc)
        return;
    auto* names = dynamic_cast<CWaveSideColumn*>(NamesColumn());
    CWaveSignalValue* values = m_accessor ? m_accessor->getValueView() : nullptr;
    CWaveRuler* ruler = m_accessor ? m_accessor->getRuler() : nullptr;
    CRect r;
    int namesW = 0, valuesW = 0;
    if (names && names->GetSafeHwnd()) {
        names->GetClientRect(&r);
        namesW = r.Width();
    }
    if (values && values->GetSafeHwnd()) {
        values->GetClientRect(&r);
        valuesW = r.Width();
    }
    // The 16 units are two gaps of 8, one on each side of the values. With names 100 and values 60
    // wide, the values start at 108, the waveform at 176, and the separators stand at 102, 106,
    // 171 and 175.
    const int L = namesW + valuesW + 16;
    const int R = RulerHeight();
    const CSize canvas(std::max<LONG>(1, size.cx - L), std::max<LONG>(1, size.cy - R));

    // The page's range and width, the screen's again at the end.
    const Time savedStart = m_visibleStart, savedEnd = m_visibleEnd;
    m_visibleStart = t0;
    // At least one time unit is kept visible, unless t0 already stands at kTimeEnd, where SatAdd
    // cannot go further.
    m_visibleEnd = std::max(t1, SatAdd(t0, 1));
    LayoutCanvas(m_visibleStart, m_visibleEnd, false, &canvas);
    CWaveGroup* g = GetGroup();
    if (g)
        g->refreshRows();
    CRect rulerWindow;
    if (ruler) {
        if (ruler->GetSafeHwnd())
            ruler->GetWindowRect(&rulerWindow);
        // The ruler's position is in screen coordinates, hence the window's left edge plus L,
        // where the waveform begins on the page.
        ruler->SetRulerPosition(rulerWindow.left + L, NWave::RulerStripWidth(canvas.cx));
        ruler->SetRange(m_visibleStart, m_visibleEnd);
    }

    CPen black(PS_SOLID, 1, 0);
    CPen* oldPen = dc->SelectObject(&black);
    CBrush hollow;
    hollow.CreateStockObject(NULL_BRUSH);
    CBrush* oldBrush = dc->SelectObject(&hollow);
    dc->Rectangle(0, 0, size.cx, size.cy);

    const int y0 = GetScrollPosition().y;
    const int x0 = m_visibleLeftX;
    {
        const int saved = dc->SaveDC();
        // Moving the origin lets the painter keep its own coordinates: the point (x0, y0) lands at
        // (L, R) on the page. The clip follows the origin because it is given in those same
        // coordinates; SaveDC and RestoreDC undo both before the next pane.
        dc->SetWindowOrg(x0 - L, y0 - R);
        const CRect area(x0, y0, x0 + canvas.cx, y0 + canvas.cy);
        dc->IntersectClipRect(&area);
        PaintClip(dc, area, true);
        dc->RestoreDC(saved);
    }
    const CRect rows(0, y0, 0, y0 + canvas.cy);
    if (names && namesW > 0) {
        const int saved = dc->SaveDC();
        dc->SetWindowOrg(0, y0 - R);
        CRect clip(0, rows.top, namesW, rows.bottom);
        dc->IntersectClipRect(&clip);
        names->DrawRows(dc, clip, true);
        dc->RestoreDC(saved);
    }
    if (values && valuesW > 0) {
        const int saved = dc->SaveDC();
        dc->SetWindowOrg(-(namesW + 8), y0 - R);
        CRect clip(0, rows.top, valuesW, rows.bottom);
        dc->IntersectClipRect(&clip);
        values->DrawRows(dc, clip, true);
        dc->RestoreDC(saved);
    }
    if (ruler) {
        const int saved = dc->SaveDC();
        const bool markers = m_markerSet && !m_markerSet->Markers().empty();
        // Without markers the bar is drawn 3/10 of the ruler's height lower, 10 units for a height
        // of 36. The clip is set before the origin moves, so it stays on the strip from 0 to R.
        const int lower = markers ? 0 : (3 * R) / 10;
        CRect clip(0, 0, size.cx, R);
        dc->IntersectClipRect(&clip);
        dc->SetWindowOrg(0, -lower);
        ruler->PaintBar(dc);
        dc->RestoreDC(saved);
    }
    // Separators between the columns and under the ruler.
    dc->SelectObject(&black);
    if (valuesW > 0)
        for (int x : {namesW + 2, namesW + 6}) {
            dc->MoveTo(x, R);
            dc->LineTo(x, size.cy);
        }
    for (int x : {namesW + 8 + valuesW + 3, namesW + 8 + valuesW + 7}) {
        dc->MoveTo(x, R);
        dc->LineTo(x, size.cy);
    }
    dc->MoveTo(0, R + 2);
    dc->LineTo(size.cx, R + 2);
    // The pen and brush are locals and must be out of the DC before they are destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);

    // The screen's range again, without touching the zoom history.
    const Time prevStart = m_previousStart, prevEnd = m_previousEnd;
    if (ruler) {
        CRect wr;
        GetWaveAreaOnScreen(wr);
        ruler->SetRulerPosition(wr.left, NWave::RulerStripWidth(wr.Width()));
    }
    SetVisibleRange(savedStart, savedEnd);
    m_previousStart = prevStart;
    m_previousEnd = prevEnd;
}

CSize CWaveWindow::PictureSize() const
{
    CRect r;
    int w = 0;
    if (CScrollView* nv = NamesColumn(); nv && nv->GetSafeHwnd()) {
        nv->GetClientRect(&r);
        w += r.Width();
    }
    if (CWaveSignalValue* vv = m_accessor ? m_accessor->getValueView() : nullptr; vv && vv->GetSafeHwnd()) {
        vv->GetClientRect(&r);
        w += r.Width();
    }
    GetClientRect(&r);
    // The same 16 units of gaps as in DrawPage, so the waveform gets exactly the window's client
    // size and the picture matches the screen's scale.
    return CSize(w + 16 + r.Width(), RulerHeight() + r.Height());
}

// Draws the current view with every row selected for the time of the drawing, then gives the
// user's selection back.
void CWaveWindow::DrawPicture(CDC* dc, CSize size)
{
    CWaveGroup* g = GetGroup();
    std::vector<std::uint16_t> selected;
    if (g) {
        g->selectedRowIndices(selected);
        g->selectAll();
    }
    DrawPage(dc, size, m_visibleStart, m_visibleEnd);
    if (g) {
        g->deselectAll();
        g->selectRows(selected);
    }
}

// Copies the visible range as one picture. The setup dialog runs first and can cancel the command,
// but its times, page counts and mode are then replaced by the current view. TRUE is returned only
// when the clipboard has accepted the bitmap.
BOOL CWaveWindow::CopyToClipboard()
{
    if (!PrintSetup())
        return FALSE;
    g_print.start = m_visibleStart;
    g_print.end = m_visibleEnd;
    g_print.range = std::max<Time>(1, m_visibleEnd - m_visibleStart);
    g_print.total = 1;
    g_print.perRow = 1;
    g_print.mode = CPrintRangeDlg::eInView;
    CWaveGroup* g = GetGroup();
    if (g)
        g->selectAll();
    BOOL ok = FALSE;
    {
        const CSize size = PictureSize();
        CBitmap bitmap;
        CClientDC client(this);
        OnPrepareDC(&client);
        if (bitmap.CreateCompatibleBitmap(&client, size.cx, size.cy)) {
            bitmap.Image().fill(Qt::white);
            QPainter painter(&bitmap.Image());
            CDC dc;
            // The painter draws straight into the bitmap's image, one logical unit per pixel.
            dc.AttachPainter(&painter, true);
            DrawPage(&dc, size, m_visibleStart, m_visibleEnd);
            dc.SetMapMode(MM_TEXT);
            dc.SetViewportOrg(0, 0);
            dc.SetWindowOrg(0, 0);
            // Painting has to be finished before the image is handed on. From here each path that
            // opened the clipboard also closes it.
            painter.end();
            if (!OpenClipboard()) {
                AfxMessageBox(NWave::PrintStr::kCannotOpenClipboard, MB_ICONEXCLAMATION);
            } else if (!EmptyClipboard()) {
                AfxMessageBox(NWave::PrintStr::kCannotEmptyClipboard, MB_ICONEXCLAMATION);
                CloseClipboard();
            } else if (!SetClipboardData(CF_BITMAP, bitmap.GetSafeHandle())) {
                AfxMessageBox(NWave::PrintStr::kCannotSetClipboard, MB_ICONEXCLAMATION);
                CloseClipboard();
            } else {
                CloseClipboard();
                ok = TRUE;
            }
        }
    }
    // The next setup computes its times from the view again instead of offering this single page.
    g_print.total = -1;
    if (g)
        g->deselectAll();
    NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
    return ok;
}
