/*
 * Paints the column of value texts and keeps its width matched to them. A paint gathers the rows,
 * moves their cursors to the main time line's time, then draws texts, separators and frames.
 * Fitting measures those texts and passes the width to the scroll sizes and to the view or the
 * parent splitter. A hash of the shown signals lets update hints tell whether a refit is due, and
 * a double-click that changes the radix goes through the same fitting code.
 */
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"

#include "display/WaveSignalValue.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/WaveAccessor.h"
#include "base/WaveView.h"
#include "display/DisplayAccess.h"
#include "display/WaveOptionDialog.h"
#include "display/WaveRadixDlg.h"
#include "display/WaveTimeLine.h"
#include "display/WaveWindow.h"
#include "document/WaveSignal.h"
#include "document/WaveSignalLabel.h"
#include "platform/wnd/SplitterWnd.h"

using NWave::Display::Options;

CWaveSignalValue::CWaveSignalValue() = default;
CWaveSignalValue::~CWaveSignalValue() = default;

// Falls back to 27 for a zero or negative spacing, so callers can divide by the result.
int CWaveSignalValue::Pitch() const
{
    const int s = Options(m_accessor).waveSpacing;
    return s > 0 ? s : 27;
}

void CWaveSignalValue::OnInitialUpdate()
{
    if (!m_accessor)
        return;
    m_initialised = true;
    CRect client;
    GetClientRect(&client);
    const int pitch = Pitch();
    // A page is one row less than the whole rows in view, and at least one row: height 280 at
    // pitch 27 gives (10 - 1) * 27 = 243.
    SetScrollSizes(MM_TEXT, CSize(160, 2048 * pitch),
                   CSize(16, std::max((client.Height() / pitch - 1) * pitch, pitch)), CSize(4, pitch));
}

void CWaveSignalValue::DrawRows(CDC* dc, const CRect& clip, bool printing)
{
    dc->FillSolidRect(&clip, printing ? 0xFFFFFF : GetSysColor(COLOR_BTNFACE));
    CWaveGroup* g = Group();
    if (!g)
        return;
    if (printing)
        g->beginRows(-1, -1);
    else {
        // Rows under the clip box (the values pane shares the rows' y).
        g->beginRows(g->rowAtY(clip.top), g->rowAtY(clip.bottom));
    }
    // Collected before drawing, because the cursors of these rows must be synced before their
    // texts are read.
    std::vector<CWaveSignal*> rows;
    // On paper only the selected rows are kept.
    while (CWaveSignal* p = g->nextPainter())
        if (!printing || p->IsSelected())
            rows.push_back(p);
    // The texts are those at the time line.
    if (CWaveWindow* w = NWave::Display::Window(m_accessor))
        NWave::Display::SyncCursors(g, rows, w->GetMainTimeLine()->GetTime());
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->SetBkMode(OPAQUE);
    // Text is drawn opaque, so its background must match the fill above or each value would sit in
    // a box of another shade.
    dc->SetBkColor(printing ? 0xFFFFFF : GetSysColor(COLOR_BTNFACE));
    CFont* old = dc->SelectObject(NWave::Display::Font(m_accessor));
    const bool radix = Options(m_accessor).showRadix;
    for (CWaveSignal* p : rows)
        p->DrawValueText(dc, 0, radix);
    dc->SelectObject(old);
    DrawRowSeparators(dc, clip);
    DrawSetFrames(dc, clip, 0, g->lastUsedRow());
}

void CWaveSignalValue::Refresh()
{
    if (!GetSafeHwnd())
        return;
    // Draws directly instead of invalidating, so the values follow the time line without waiting
    // for a paint message. OnPrepareDC must come first to apply the scroll offset.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// Takes the larger of a character-count estimate and the measured pixels. With a character width
// of 8, a longest text of 10 and a widest measure of 95, that is max(88, 105) = 105. Calling it
// also moves the group's cursors to the time line.
int CWaveSignalValue::FittedWidth()
{
    CWaveGroup* g = Group();
    if (!g)
        return 0;
    // The texts are those at the time line, so put every cursor there first.
    CWaveWindow* w = NWave::Display::Window(m_accessor);
    if (w)
        g->SetTime(w->GetMainTimeLine()->GetTime());
    const bool radix = Options(m_accessor).showRadix;
    // A negative length would turn into a huge count in the cast, so it is raised to 0 first.
    std::size_t longest = static_cast<std::size_t>(std::max(g->longestValueLength(), 0));
    int widest = 0;
    for (int r = 0; r <= g->lastUsedRow(); ++r)
        for (CWaveSignal* p : g->rowChain(r)) {
            // The value at the time line, and the widest one the row can
            // take, so moving the line does not clip the column.
            for (const std::string& text : {p->GetValueText(radix), p->WidestValueText(radix)}) {
                longest = std::max(longest, text.size());
                // Measuring needs the waveform window; without it the character estimate alone
                // decides.
                if (w && !text.empty()) {
                    CRect rc;
                    w->MeasureText(text, rc);
                    widest = std::max(widest, rc.Width());
                }
            }
        }
    const int cw = NWave::Display::CharWidth(m_accessor);
    // Texts start 2 pixels in; a proportional font can outgrow the estimate.
    const int estimate = cw * (static_cast<int>(longest) + 1);
    // Capped before the narrowing, since a larger value would not fit in 16 bits.
    return static_cast<std::int16_t>(std::min(std::max(estimate, widest + 2 + cw), 32767));
}

void CWaveSignalValue::FitWidth()
{
    CWaveGroup* g = Group();
    if (!g)
        return;
    const int w = FittedWidth();
    // Stored even when there is no window, so OnUpdate compares against the rows this width was
    // computed for.
    m_fittedRows = RowsSignature();
    if (GetSafeHwnd()) {
        const int pitch = Pitch();
        CRect client;
        GetClientRect(&client);
        SetScrollSizes(MM_TEXT, CSize(w, 2048 * pitch),
                       CSize(std::max(w / 10, 1), std::max((client.Height() / pitch - 1) * pitch, pitch)),
                       CSize(std::max(w / 40, 1), pitch));
    }
    // The view owns the column width when there is one; otherwise the parent splitter is set
    // directly, and it applies the new width only on RecalcLayout.
    if (CWaveView* v = m_accessor ? m_accessor->getView() : nullptr)
        v->setColumnWidth(1, w);
    else if (auto* split = dynamic_cast<CSplitterWnd*>(GetParent())) {
        split->SetColumnInfo(1, w, 0);
        split->RecalcLayout();
    }
}

// Depends on order and row number, so moving a signal to another row changes the result too.
// Without a group it is 0, which equals the initial m_fittedRows and so asks for no refit.
std::size_t CWaveSignalValue::RowsSignature() const
{
    CWaveGroup* g = Group();
    if (!g)
        return 0;
    std::size_t h = 0;
    for (int r = 0; r <= g->lastUsedRow(); ++r)
        for (CWaveSignal* p : g->rowChain(r))
            h = h * 1000003u + std::hash<const void*>()(p->GetSignal()) + static_cast<std::size_t>(r);
    return h;
}

void CWaveSignalValue::OnUpdate(CView*, LPARAM hint, CObject*)
{
    if (!GetSafeHwnd())
        return;
    using NWave::EUpdateHint;
    switch (static_cast<EUpdateHint>(hint)) {
    case EUpdateHint::DropSelection:
    case EUpdateHint::TocLoaded:
    case EUpdateHint::RedrawAll:
        // Result signals arrive without a refit request (only stimulus
        // signals send one), so a changed set of rows refits here too;
        // otherwise a width the user chose stays.
        if (RowsSignature() != m_fittedRows)
            FitWidth();
        Invalidate(TRUE);
        break;
    case EUpdateHint::RedrawAllFit:
        FitWidth();
        Invalidate(TRUE);
        break;
    // Other hints are row numbers: only the band of that row's head is repainted, and out-of-range
    // or empty rows are ignored.
    default: {
        CWaveGroup* g = Group();
        if (!g || hint < 0 || hint >= CWaveGroup::kRowCount)
            break;
        CWaveSignal* p = g->rowHead(static_cast<int>(hint));
        if (!p)
            break;
        int top, bottom;
        p->GetBand(top, bottom);
        CRect r(0, top, 3000, bottom);
        CClientDC dc(this);
        OnPrepareDC(&dc);
        // The band is in logical units while InvalidateRect expects client pixels, so the scroll
        // offset set by OnPrepareDC has to be taken out.
        dc.LPtoDP(&r);
        InvalidateRect(&r, TRUE);
        break;
    }
    }
}

void CWaveSignalValue::OnLButtonDblClk(UINT, CPoint p)
{
    CWaveGroup* g = Group();
    if (!g)
        return;
    // The click is in client pixels; adding the scroll position gives the y that the rows use.
    const CPoint lp = p + GetScrollPosition();
    CWaveSignal* painter = g->painterAtY(lp.y, true);
    if (!painter)
        return;
    // Leaves just the clicked row selected, because the setters below act on the whole selection.
    // It stays selected if the dialog is cancelled.
    g->deselectAll();
    painter->ToggleSelect();
    NSim::CSignal* s = painter->GetSignal();
    if (!s)
        return;
    CWaveRadixDlg dlg(m_accessor, NWave::Display::Window(m_accessor));
    dlg.SetRadixChoice(s->GetRadix(), s->GetMnemonicState());
    if (dlg.DoModal() != IDOK)
        return;
    // A choice outside 0 to 4 leaves the radix as it was, while the mnemonic setting is still
    // applied.
    if (dlg.radix >= 0 && dlg.radix <= 4)
        g->setRadixOfSelected(dlg.radix);
    g->setMnemonicStateOfSelected(dlg.useMnemonics);
    NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::RedrawAll);
    // A wider radix (hex to binary) must not leave the values cut off; a
    // column still wide enough keeps the width the user gave it.
    CRect client;
    GetClientRect(&client);
    if (FittedWidth() > client.Width())
        FitWidth();
}

BOOL CWaveSignalValue::OnSetCursor(CWnd*, UINT, UINT)
{
    SetCursor(LoadStandardCursor(IDC_ARROW));
    // TRUE ends cursor handling here, so the arrow is not replaced by default processing.
    return TRUE;
}
