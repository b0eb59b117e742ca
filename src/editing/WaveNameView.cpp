/*
 * Paints the column of signal names beside the waveforms, lets the user select and reorder rows
 * with the mouse, and adds signals that are named or dropped from outside. A mouse press either
 * arms m_dragSet or starts m_rubberBand, moves carry that on, and release or cancel ends it, so
 * the handlers share this state and depend on each other's order. Mouse points arrive in client
 * coordinates and get the scroll position added before the group is asked for a row or name.
 * Dropped names go through AddSignalsByName, which looks each one up in the result files and
 * creates its row.
 */
#include "document/WaveGroup.h"
#include "nsim/core/Signal.h"

#include "editing/WaveNameView.h"

#include <algorithm>
#include <utility>

#include "base/SharedColours.h"
#include "base/WaveAccessor.h"
#include "base/WaveOptions.h"
#include "base/WaveTool.h"
#include "base/WaveView.h"
#include "display/DisplayAccess.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "document/WaveSignalLabel.h"
#include "editing/WaveToolAddSignal.h"
#include "nhdl/HdlProject.h"
#include "nhdl/NameUtil.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/FileUtil.h"
#include "nsimui/EditLabel.h"
#include "platform/wnd/Cursor.h"
#include "platform/wnd/Misc.h"

CWaveNameView::CWaveNameView()
{
    RegisterCommands();
}
CWaveNameView::~CWaveNameView() = default;

// The base class goes first because drop registration needs the finished widget. Returning -1
// makes the framework abandon the window.
int CWaveNameView::OnCreate(LPCREATESTRUCT cs)
{
    if (CScrollView::OnCreate(cs) == -1)
        return -1;
    RegisterDragDrop(GetWidget());
    return 0;
}

// The setup runs once, and not before an accessor is present; a call without one leaves
// m_initialised unset, so a later call can still do the work.
void CWaveNameView::OnInitialUpdate()
{
    if (!m_accessor || m_initialised)
        return;
    m_initialised = true;
    // The tool is held by the window, not by this view, so one that is already installed is kept.
    if (CWaveWindow* w = NWave::Display::Window(m_accessor))
        if (!dynamic_cast<CWaveToolAddSignal*>(w->GetTool(CWaveWindow::ToolAddSignal)))
            w->InstallTool(new CWaveToolAddSignal(m_accessor));
    CRect client;
    GetClientRect(&client);
    // The spacing is used as a divisor below, so it must be at least 1.
    const int pitch = std::max(NWave::Display::Options(m_accessor).waveSpacing, 1);
    // A page is the number of whole visible rows less one, so that one row stays in sight when
    // paging. With a client height of 200 and a pitch of 24 that is (8 - 1) * 24 = 168 pixels.
    // Very low windows still scroll by one row.
    SetScrollSizes(MM_TEXT, CSize(160, 2048 * pitch),
                   CSize(16, std::max((client.Height() / pitch - 1) * pitch, pitch)), CSize(4, pitch));
}

void CWaveNameView::DrawRows(CDC* dc, const CRect& clip, bool printing)
{
    // A configured colour of 0 counts as not set, so black cannot be chosen here and gives the
    // system button colour instead.
    const COLORREF background = NWave::sharedColours().nameBackgroundColour
                                    ? NWave::sharedColours().nameBackgroundColour
                                    : GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(&clip, printing ? 0xFFFFFF : background);
    dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(NWave::Display::Font(m_accessor));
    CWaveGroup* g = Group();
    if (!g) {
        dc->SelectObject(old);
        return;
    }
    // This value matches no plain RGB colour, so the first painted name sets the text colour;
    // later rows set it only when it changes.
    COLORREF colour = 0xFFFFFFFF;
    // The group itself holds the state of the walk: beginRows must run before nextPainter is
    // called. On screen the clip bounds the rows, while printing does not depend on the clip.
    auto visit = [&](bool overlays) {
        if (printing)
            g->beginRows(-1, -1);
        else
            g->beginRows(g->rowAtY(clip.top), g->rowAtY(clip.bottom));
        (void)overlays;
    };
    visit(false);
    while (CWaveSignal* p = g->nextPainter()) {
        // Overlay signals get no name of their own on screen. A painter without a signal passes
        // this test and is drawn.
        if (p->GetSignal() && p->GetSignal()->IsOverlay() && !printing)
            continue;
        // A printout lists only the selected signals.
        if (printing && !p->IsSelected())
            continue;
        const COLORREF c = p->GetNameColour();
        if (c != colour) {
            dc->SetTextColor(c);
            colour = c;
        }
        CWaveSignalLabel* label = p->GetLabel();
        // Printing writes the text straight to the printer's context at the label's position, so
        // the label keeps its screen font, colour and text.
        if (printing) {
            CRect box;
            label->GetBBox(box);
            dc->SetTextAlign(TA_LEFT | TA_TOP);
            dc->TextOut(box.left, box.top, p->GetName());
            continue;
        }
        // Font, colour and text are handed to the label at every paint, so a renamed or recoloured
        // signal shows correctly after a plain repaint.
        label->SetFont(NWave::Display::Font(m_accessor));
        label->SetTextColor(c);
        label->SetText(p->GetName(), dc);
        label->Redraw(dc);
        if (p->IsSelected())
            label->DrawSelectMark(dc);
    }
    dc->SelectObject(old);
    DrawRowSeparators(dc, clip);
    DrawSetFrames(dc, clip, g->rowAtY(clip.top), std::min(g->rowAtY(clip.bottom), g->lastUsedRow()));
}

// Hints that change nothing in this column return early. Of the rest, RedrawAllFit first fits the
// column to the names, then the whole view is repainted.
void CWaveNameView::OnUpdate(CView*, LPARAM hint, CObject*)
{
    using NWave::EUpdateHint;
    const auto h = static_cast<EUpdateHint>(hint);
    if (!GetSafeHwnd() || h == EUpdateHint::None || h == EUpdateHint::Annotations)
        return;
    // The browser has added signals: make room for their names (the repaint follows).
    if (h == EUpdateHint::BrowserClosed) {
        WidenToNames();
        return;
    }
    if (h == EUpdateHint::RedrawAllFit)
        FitWidth();
    Invalidate(TRUE);
}

// Measures the group's longest name in the display font and adds a fixed margin and one character.
// A text of 120 pixels with characters 8 wide gives 120 + 30 + 8 = 158. Without a group or window
// the result is 0.
int CWaveNameView::NamesWidth()
{
    CWaveGroup* g = Group();
    if (!g || !GetSafeHwnd())
        return 0;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(NWave::Display::Font(m_accessor));
    const int text = dc.GetTextExtent(g->longestName()).cx;
    dc.SelectObject(old);
    // Names start 10 pixels in; sets indent their members further.
    return text + 30 + NWave::Display::CharWidth(m_accessor);
}

void CWaveNameView::FitWidth()
{
    CWaveView* v = m_accessor ? m_accessor->getView() : nullptr;
    if (!v || !Group())
        return;
    // Names of any length leave the waveforms at least half the row.
    int width = NamesWidth();
    // The limit is half the parent's width, but not under 120: a parent of 1000 allows 500, one of
    // 200 allows 120. A parent that has no width yet sets no limit.
    if (CWnd* row = GetParent()) {
        CRect r;
        row->GetClientRect(&r);
        if (r.Width() > 0)
            width = std::min(width, std::max(120, r.Width() / 2));
    }
    v->setColumnWidth(0, width);
}

// Acts only when the names need more than the present width, so a column that is already wide
// enough is left alone. The new width is still subject to the limit in FitWidth.
void CWaveNameView::WidenToNames()
{
    CRect client;
    GetClientRect(&client);
    if (GetSafeHwnd() && NamesWidth() > client.Width())
        FitWidth();
}

// DrawFocusRect inverts pixels, so a second call with the same rectangle erases the first. Callers
// must therefore draw the old band again before changing m_rubberBand. Normalising a copy keeps
// the press point in left and top when the user drags up or to the left.
void CWaveNameView::DrawRubberBand(CDC* dc)
{
    CRect r = m_rubberBand;
    r.NormalizeRect();
    if (r.Width() > 0 && r.Height() > 0)
        dc->DrawFocusRect(&r);
}

void CWaveNameView::OnLButtonDown(UINT flags, CPoint p)
{
    // With the mouse captured, the release reaches this view even when it happens outside the
    // window.
    SetCapture();
    m_cancelled = false;
    CWaveGroup* g = Group();
    CWaveWindow* w = NWave::Display::Window(m_accessor);
    if (!g)
        return;
    const CPoint lp = p + GetScrollPosition();
    if (w && w->GetCurrentTool() && w->GetCurrentTool()->GetToolCode() == CWaveWindow::ToolAddSignal) {
        ReleaseCapture(); // the dialog takes the mouse
        if (auto* tool = dynamic_cast<CWaveToolAddSignal*>(w->GetCurrentTool()))
            tool->AddAtPoint(lp);
        return;
    }
    NSim::CEditLabel::FinishEdit(0, 0);
    const bool ctrl = (flags & MK_CONTROL) != 0;
    const bool shift = (flags & MK_SHIFT) != 0;
    if (!ctrl && !shift && w)
        w->ClearSelection();
    CWaveSignal* name = g->nameAt(lp.x, lp.y);
    const int row = g->rowAtY(lp.y);
    // An anchor of -1 means none yet, so a Shift click made first selects from its own row.
    if (m_anchorRow == -1)
        m_anchorRow = row;
    if (name) {
        if (ctrl)
            name->ToggleSelect();
        else if (shift)
            g->selectRange(m_anchorRow, row);
        else {
            g->deselectAll();
            name->Select(true);
        }
        ArmDragSet(g);
        m_dragSet.DragInit(lp);
        // Shift leaves the anchor in place, so successive Shift clicks measure from the same row:
        // after a click on row 3, Shift on 7 and then on 5 asks for 3 to 7 and then 3 to 5.
        if (!shift)
            m_anchorRow = row;
    } else {
        if (!ctrl && !shift)
            g->deselectAll();
        m_rubberBand = CRect(lp.x, lp.y, lp.x, lp.y);
        // A rectangle of four zeros means that no band is active. A press exactly at 0,0 would
        // look like that, so it is given a width of 1.
        if (m_rubberBand.IsRectNull())
            m_rubberBand.right = 1;
    }
    Invalidate(FALSE);
    if (w)
        w->Invalidate(FALSE);
}

// Rebuilds the drag set from scratch with the label of each selected row head, and marks those
// labels selected as well as their signals.
void CWaveNameView::ArmDragSet(CWaveGroup* g)
{
    m_dragSet.RemoveAll();
    for (int r = 0; r <= g->lastUsedRow(); ++r)
        if (CWaveSignal* h = g->rowHead(r))
            if (h->IsSelected())
                m_dragSet.Add(h->GetLabel());
    for (NSim::CVisibleObj* o : m_dragSet.Objects())
        o->Select(true);
}

void CWaveNameView::OnMouseMove(UINT flags, CPoint p)
{
    CWaveGroup* g = Group();
    CWaveWindow* w = NWave::Display::Window(m_accessor);
    auto showCursor = [](UINT id, UINT standard) {
        HCURSOR cursor = LoadResourceCursor(id);
        SetCursor(cursor ? cursor : LoadStandardCursor(standard));
    };
    if (w && w->GetCurrentTool() && w->GetCurrentTool()->GetToolCode() == CWaveWindow::ToolAddSignal) {
        showCursor(168, IDC_CROSS);
        return;
    }
    // m_cancelled stays set while the button is held, so the moves that follow a cancel cannot
    // start a new drag or band.
    if (m_cancelled && (flags & MK_LBUTTON))
        return; // the rest of a cancelled drag
    m_cancelled = false;
    const CPoint lp = p + GetScrollPosition();
    if (m_dragSet.GetDragState() == NSim::QvDragArmed && g) {
        // A selected set drags its members along.
        g->syncSelection();
        // The set is rebuilt because syncSelection may have changed the selection. The press point
        // is saved first and given back through DragInit, so the drag still counts from where the
        // button went down.
        const CPoint origin = m_dragSet.GetDragStart();
        ArmDragSet(g);
        m_dragSet.DragInit(origin);
        CClientDC dc(this);
        // OnPrepareDC shifts the origin by the scroll position, so that drawing uses the same
        // coordinates as lp.
        OnPrepareDC(&dc);
        m_dragSet.DragStart(&dc);
    }
    if (m_dragSet.GetDragState() == NSim::QvDragging) {
        ShowDragCursor(p);
        CClientDC dc(this);
        OnPrepareDC(&dc);
        m_dragSet.Drag(&dc, lp);
        return;
    }
    if (!m_rubberBand.IsRectNull() && (flags & MK_LBUTTON)) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        // Erase at the old corner, move the corner, then draw again; any other order leaves traces
        // on the screen.
        DrawRubberBand(&dc);
        m_rubberBand.right = lp.x;
        m_rubberBand.bottom = lp.y;
        DrawRubberBand(&dc);
    }
    if (g && g->nameAt(lp.x, lp.y))
        showCursor(109, IDC_ARROW);
    else
        SetCursor(LoadStandardCursor(IDC_ARROW));
}

// Expects a client point, because the test for leaving the window is made before scrolling is
// added.
void CWaveNameView::ShowDragCursor(CPoint p)
{
    CWaveGroup* g = Group();
    CRect client;
    GetClientRect(&client);
    UINT id = 5309; // over a row
    if (!client.PtInRect(p)) {
        id = 213;
    } else if (g) {
        const CPoint lp = p + GetScrollPosition();
        CWaveSignal* head = g->rowHead(g->rowAtY(lp.y));
        // A set that is selected is itself being dragged, so it is not shown as a target to drop
        // into.
        if (head && head->GetSignal()->IsSignalSet() && !head->IsSelected())
            id = 5310;
    }
    HCURSOR cursor = LoadResourceCursor(id);
    SetCursor(cursor ? cursor : LoadStandardCursor(id == 213 ? IDC_NO : IDC_ARROW));
}

// Ends a drag or band without changing rows or selection. m_cancelled then makes OnMouseMove and
// OnLButtonUp ignore the rest of the gesture.
void CWaveNameView::OnCancelMode()
{
    ReleaseCapture();
    m_cancelled = true;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    if (m_dragSet.GetDragState() == NSim::QvDragging) {
        // The outlines go; stopped where it started, nothing moves.
        CRect ignored;
        m_dragSet.DragStop(&dc, m_dragSet.GetDragStart(), &ignored);
    }
    m_dragSet.SetDragState(NSim::QvDragIdle);
    m_dragSet.RemoveAll();
    if (!m_rubberBand.IsRectNull()) {
        DrawRubberBand(&dc);
        m_rubberBand.SetRectEmpty();
    }
    Invalidate(FALSE);
    if (CWaveWindow* w = NWave::Display::Window(m_accessor))
        w->Invalidate(FALSE);
}

void CWaveNameView::OnLButtonUp(UINT flags, CPoint p)
{
    ReleaseCapture();
    // Reads and clears the flag in one step: this release belongs to the cancelled gesture, the
    // next press starts afresh.
    if (std::exchange(m_cancelled, false))
        return;
    CWaveGroup* g = Group();
    if (!g)
        return;
    const CPoint lp = p + GetScrollPosition();
    if (m_dragSet.GetDragState() != NSim::QvDragIdle) {
        const bool dragged = m_dragSet.GetDragState() == NSim::QvDragging;
        if (dragged) {
            // Remove the outlines; the rows move, not the labels.
            CClientDC dc(this);
            OnPrepareDC(&dc);
            m_dragSet.Drag(&dc, lp);
            m_dragSet.DeselectAll();
            CRect ignored;
            m_dragSet.DragStop(&dc, lp, &ignored);
        }
        m_dragSet.SetDragState(NSim::QvDragIdle);
        m_dragSet.RemoveAll();
        if (dragged) {
            g->syncSelection();
            CRect client;
            GetClientRect(&client);
            const int target = g->rowAtY(lp.y);
            int first = 0;
            CWaveSignal* firstSel = g->nextSelectedRow(first);
            // Rows stay put when the release is outside the window or on the first selected row.
            // With rows 4 and 6 selected, a release on 4 moves nothing.
            if (client.PtInRect(p) && firstSel && target != firstSel->GetRow())
                g->moveSelectedToRow(target);
            g->refreshRows();
            // OnUpdate answers this hint with a full repaint, so the return skips the invalidation
            // at the end.
            NWave::Display::Broadcast(m_accessor, NWave::EUpdateHint::DropSelection);
            return;
        }
        // A click without Ctrl on a selected name keeps only that one.
        if (!(flags & MK_CONTROL) && !(flags & MK_SHIFT))
            if (CWaveSignal* name = g->nameAt(lp.x, lp.y))
                if (name->IsSelected()) {
                    g->deselectAll();
                    name->Select(true);
                }
    } else if (!m_rubberBand.IsRectNull()) {
        CRect band = m_rubberBand;
        band.NormalizeRect();
        // A band without area is just a click on empty space; the press has already dealt with the
        // selection.
        if (band.Width() > 0 && band.Height() > 0) {
            CClientDC dc(this);
            OnPrepareDC(&dc);
            DrawRubberBand(&dc);
            for (int r = 0; r <= g->lastUsedRow(); ++r) {
                CWaveSignal* h = g->rowHead(r);
                if (!h)
                    continue;
                int top, bottom;
                h->GetBand(top, bottom);
                // Only the vertical extent counts, and touching edges do not: a band from 30 to 50
                // misses a row from 10 to 30. Toggling selects after a plain press, which cleared
                // the selection, but with Ctrl or Shift held it also deselects rows that were
                // selected.
                if (bottom > band.top && top < band.bottom)
                    h->ToggleSelect();
            }
        }
        m_rubberBand.SetRectEmpty();
    }
    Invalidate(FALSE);
    if (CWaveWindow* w = NWave::Display::Window(m_accessor))
        w->Invalidate(FALSE);
}

// --- signals named by the host ----------------------------------------------------

namespace {

// The variable named name in one of files: an exact match in any file wins
// over a match that ignores case; the first file asked first.
CWaveNameView::SignalSource findInFiles(const std::vector<const NSim::CSdsFile*>& files,
                                        const std::string& name)
{
    // The first pass insists on the same spelling, the second takes whatever FindVariable returns.
    // Variables without a store are passed over in both, and the result carries the file's own
    // spelling.
    for (int exact = 1; exact >= 0; --exact)
        for (const NSim::CSdsFile* f : files)
            if (const NSim::SdsVariable* v = f->FindVariable(name))
                if (v->store && (!exact || v->name == name))
                    return {v->name, f};
    return {};
}

} // namespace

// There are three outcomes: a name with its file, a converted name with no file when no result
// file has it, or an empty name when the conversion yields nothing.
CWaveNameView::SignalSource CWaveNameView::ResolveSignalName(const std::string& name) const
{
    std::vector<const NSim::CSdsFile*> files;
    if (CWaveGroup* g = Group()) {
        // The current result file (the last connected) first, then the
        // others from the newest: a later run wins over an older one.
        const auto& dbs = g->GetDataBases();
        files.assign(dbs.rbegin(), dbs.rend());
    }
    // Names the data library made itself (escaped identifiers keep their
    // dots and brackets) must not go through the host path conversion.
    SignalSource found = findInFiles(files, name);
    if (found.file)
        return found;
    const std::string wave = NHdl::fullHierPathItem2WaveNameStr(name, ':');
    if (wave.empty())
        return {};
    // Searching again is useful only if the conversion changed the name.
    if (wave != name)
        found = findInFiles(files, wave);
    if (!found.file)
        found.name = wave;
    return found;
}

// Inserts the signals one below the other from the given row and returns how many were added. A
// row that is negative or past the end means append.
int CWaveNameView::AddSignalsByName(const std::vector<std::string>& names, int row)
{
    CWaveGroup* g = Group();
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    if (names.empty() || !g || !doc)
        return 0;
    CWaitCursor wait;
    // If even the last used row has no head, the group is empty and the end is row 0; with row 4
    // as the last used, it is 5.
    const int end = g->rowHead(g->lastUsedRow()) ? g->lastUsedRow() + 1 : 0;
    if (row < 0 || row > end)
        row = end;
    // The simulator learns the result file the document's signals come from.
    const std::string path = doc->getPathName();
    if (std::shared_ptr<NHdl::Tolm> tolm = NHdl::ITolmInterfacesHelper::getTolm())
        tolm->setCompanionFile(path.empty() ? path : NSim::buildFileName(path, "vcd"));
    int added = 0;
    for (const std::string& n : names) {
        const SignalSource src = ResolveSignalName(n);
        // Skipped names leave no gap, since the row advances only after a signal has been created.
        if (src.name.empty())
            continue;
        // A name found in a result file is tied to that file; any other becomes an editable
        // signal.
        CWaveSignal* p = src.file ? g->createSignalInRow(src.name, row, 0, src.file->GetFileName())
                                  : g->createSignalInRow(src.name, row, CWaveGroup::KindEditable, "-d");
        // Only a full row table refuses (the group has said so): stop there.
        if (!p)
            break;
        ++row;
        ++added;
    }
    doc->writeCompanionList();
    // Result signals shown are part of the document: it has changed.
    if (added)
        doc->setModified(true);
    // Long hierarchical names would be cut off; a column the user made
    // wider stays as it is.
    if (added)
        WidenToNames();
    doc->updateAllViews(nullptr, CWaveDoc::HintRedrawAll);
    return added;
}

// Gives the row under a client point, at most the one just after the last used row. The -1
// returned without a group would be read by AddSignalsByName as append.
int CWaveNameView::DropRow(CPoint p) const
{
    CWaveGroup* g = Group();
    if (!g)
        return -1;
    const CPoint lp = p + GetScrollPosition();
    const int end = g->rowHead(g->lastUsedRow()) ? g->lastUsedRow() + 1 : 0;
    return std::min(g->rowAtY(lp.y), end);
}

// Adds up the heights of the rows above, taking the default spacing for empty ones. Rows of 24 and
// 48 pixels put the top of row 2 at 2 + 24 + 48 = 74.
int CWaveNameView::RowTop(int row) const
{
    CWaveGroup* g = Group();
    if (!g)
        return 0;
    // The same walk as the group's row lookup: rows start 2 pixels down.
    const int spacing = std::max(NWave::Display::Options(m_accessor).waveSpacing, 1);
    int y = 2;
    for (int r = 0; r < row && r < CWaveGroup::kRowCount; ++r)
        y += g->rowHead(r) ? g->rowHead(r)->GetHeight() : spacing;
    return y;
}

// Moves the drop marker to y, or removes it when y is -1. m_dropLineY must match what is on the
// screen, because the old line is erased by inverting the same pixels again.
void CWaveNameView::ShowDropLine(int y)
{
    if (y == m_dropLineY || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CRect client;
    GetClientRect(&client);
    const CPoint scroll = GetScrollPosition();
    const int oldRop = dc.SetROP2(R2_NOT);
    // Drawing a line again removes it.
    for (int at : {m_dropLineY, y})
        if (at >= 0)
            for (int dy = -1; dy <= 0; ++dy) {
                dc.MoveTo(scroll.x, at + dy);
                dc.LineTo(scroll.x + client.Width(), at + dy);
            }
    dc.SetROP2(oldRop);
    m_dropLineY = y;
}

int CWaveNameView::DragEnter(const NHdl::DropData& data, Qt::KeyboardModifiers keys, QPoint pt)
{
    const int effect = NHdl::DnDTarget::DragEnter(data, keys, pt);
    // The marker appears only if the base class accepts the data, and its row comes from DropRow,
    // as it does in OnDropPaths, so it shows where the signals will go.
    ShowDropLine(effect != NHdl::DROPEFFECT_NONE && Group() ? RowTop(DropRow(CPoint(pt.x(), pt.y()))) : -1);
    return effect;
}

int CWaveNameView::DragOver(Qt::KeyboardModifiers keys, QPoint pt)
{
    const int effect = NHdl::DnDTarget::DragOver(keys, pt);
    ShowDropLine(effect != NHdl::DROPEFFECT_NONE && Group() ? RowTop(DropRow(CPoint(pt.x(), pt.y()))) : -1);
    return effect;
}

void CWaveNameView::DragLeave()
{
    ShowDropLine(-1);
    NHdl::DnDTarget::DragLeave();
}

int CWaveNameView::Drop(const NHdl::DropData& data, Qt::KeyboardModifiers keys, QPoint pt)
{
    // The marker goes before the drop is handled, while the pixels it inverted are still as it
    // left them.
    ShowDropLine(-1);
    return NHdl::DnDTarget::Drop(data, keys, pt);
}

// Reports success only if at least one signal was added.
bool CWaveNameView::OnDropPaths(const std::vector<std::string>& paths, QPoint pt)
{
    if (!Group() || paths.empty())
        return false;
    return AddSignalsByName(paths, DropRow(CPoint(pt.x(), pt.y()))) > 0;
}
