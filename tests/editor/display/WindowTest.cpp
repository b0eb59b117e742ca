// The waveform window's range, zoom, hints, time line and markers, the
// ruler's scale and time box, and the options dialog, on a real editor.
#include "DisplayFixture.h"

#include "base/Globals.h"
#include "base/WaveController.h"
#include "base/WaveTool.h"
#include "base/WaveView.h"
#include "display/WaveMarkerDlg.h"
#include "display/WaveMarkerSet.h"
#include "display/WaveOptionDialog.h"
#include "display/WaveRuler.h"
#include "display/WaveSignalValue.h"
#include "display/WaveTimeLine.h"
#include "platform/wnd/Messages.h"

namespace {

// Adds a row that changes every half period, starting with '1' at 0: period 100 gives '1' at 0,
// '0' at 50, '1' at 100. The time until is itself excluded. period must be at least 2, because
// period / 2 is the loop's step.
CWaveSignal* AddClock(DisplayEditor& ed, const std::string& name, int period, int until)
{
    CWaveSignal* p = ed.add(name);
    for (int t = 0; t < until; t += period / 2)
        p->GetSignal()->AddEvent(t, (t / (period / 2)) % 2 ? '0' : '1');
    return p;
}

} // namespace

TEST(Window, RangeRulesAndZoom)
{
    DisplayEditor ed(800, 300);
    CWaveWindow* w = ed.window();
    NWave::WaveTime s, e;
    // A negative start is cut to 0, and a range shorter than 7 units grows at its end: 5..6
    // becomes 5..12.
    struct
    {
        NWave::WaveTime s, e, ws, we;
    } ranges[] = {{-50, 100, 0, 100}, {5, 6, 5, 12}, {1000, 2000, 1000, 2000}};
    for (auto& c : ranges) {
        w->SetVisibleRange(c.s, c.e);
        w->GetVisibleRange(s, e);
        EXPECT_EQ(s, c.ws);
        EXPECT_EQ(e, c.we);
    }
    // The mapping puts the visible start at the left edge of the client area.
    EXPECT_EQ(w->TimeToX(1000) - w->GetScrollPosition().x, 0);
    // The range is still 1000..2000 from the last case. Doubling its span of 1000 about the centre
    // 1500 gives 500..2500.
    w->Zoom(NWave::kZoomOut, 2.0);
    w->GetVisibleRange(s, e);
    EXPECT_EQ(s, 500);
    EXPECT_EQ(e, 2500);
    // Returns to the range before the last zoom; the factor has no part in the result.
    w->Zoom(NWave::kZoomPrevious, 2.0);
    w->GetVisibleRange(s, e);
    EXPECT_EQ(s, 1000);
    EXPECT_EQ(e, 2000);
    // Half of 10 would be 5, so the minimum span of 7 takes over.
    w->SetVisibleRange(0, 10);
    w->Zoom(NWave::kZoomIn, 2.0);
    w->GetVisibleRange(s, e);
    EXPECT_EQ(e - s, 7);
    // Zoom to fit takes the data range.
    AddClock(ed, "clk", 100, 5000);
    w->Zoom(NWave::kZoomFit, 2.0);
    w->GetVisibleRange(s, e);
    NSim::SimTime ds, de;
    ASSERT_TRUE(ed.group()->GetDataRange(ds, de));
    EXPECT_EQ(s, ds);
    // The same minimum applies to zoom to fit, should the data span fewer than 7 units.
    EXPECT_EQ(e, std::max(de, ds + 7));
}

TEST(Window, ScrollingRepaintsOnlyTheUncoveredStrip)
{
    DisplayEditor ed(800, 300);
    AddClock(ed, "clk", 100, 100000);
    CWaveWindow* w = ed.window();
    w->SetVisibleRange(10000, 12000);
    // Painting empties the invalid region, so what is found in it later comes from the scroll
    // alone.
    ed.waveImage();
    ASSERT_TRUE(w->InvalidRegion().isEmpty());
    const int x = w->GetScrollPosition().x;
    w->ScrollToPosition(CPoint(x + 10, w->GetScrollPosition().y));
    CClientDC dc(w);
    w->OnPrepareDC(&dc);
    // Ten pixels to the right is still well inside the canvas, so the answer is false; the canvas
    // end, tested further down, gives true.
    EXPECT_FALSE(w->SyncToScrollPosition(&dc, SB_LINERIGHT, x + 10, false));
    CRect client;
    w->GetClientRect(&client);
    const QRect invalid = w->InvalidRegion().boundingRect();
    EXPECT_LE(invalid.width(), 10);
    // QRect::right() is the last pixel inside the rectangle, while CRect::right lies one past it,
    // hence the - 1.
    EXPECT_EQ(invalid.right(), client.right - 1);
    NWave::WaveTime s, e;
    w->GetVisibleRange(s, e);
    // The visible start is derived from the scroll position, so after a scroll by ten pixels it
    // must be the time at x + 10.
    EXPECT_EQ(s, w->XToTime(x + 10));
}

TEST(Window, HintsInvalidateOnlyWhatTheyName)
{
    DisplayEditor ed(800, 300);
    AddClock(ed, "a", 100, 1000);
    AddClock(ed, "b", 100, 1000);
    CWaveWindow* w = ed.window();
    w->SetVisibleRange(0, 1000);
    ed.waveImage();
    // None of these numbers names a row here: the two rows are 0 and 1. Each pass relies on the
    // region still being empty from the paint above.
    for (long hint : {-1L, 5000L, NWave::HintNumber(NWave::EUpdateHint::None), 7L}) {
        w->OnUpdate(nullptr, hint, nullptr);
        EXPECT_TRUE(w->InvalidRegion().isEmpty()) << hint;
    }
    // A small non-negative hint is a row index, so 1 means row "b".
    w->OnUpdate(nullptr, 1, nullptr);
    const QRect r = w->InvalidRegion().boundingRect();
    int top, bottom;
    ed.group()->rowHead(1)->GetBand(top, bottom);
    // GetBand() answers in canvas coordinates and the invalid region is in client pixels, so the
    // scroll offset is taken off.
    EXPECT_EQ(r.top(), top - w->GetScrollPosition().y);
    EXPECT_LE(r.bottom(), bottom + 1);
    // Paints again to clear the row's strip, so the next region is due to RedrawAll alone.
    ed.waveImage();
    w->OnUpdate(nullptr, NWave::HintNumber(NWave::EUpdateHint::RedrawAll), nullptr);
    CRect client;
    w->GetClientRect(&client);
    EXPECT_EQ(w->InvalidRegion().boundingRect().width(), client.Width());
}

TEST(Window, TimeLineStepsAndMarkers)
{
    DisplayEditor ed(800, 300);
    AddClock(ed, "clk", 100, 1000);
    CWaveWindow* w = ed.window();
    w->SetVisibleRange(0, 1000);
    w->MoveTimeLine(120);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 120);
    // The clock has an edge every 50 units, so the next one after 120 is 150. Stepping back from
    // 150 gives 100: the edge the line stands on doesn't count.
    EXPECT_EQ(w->StepTimeLine(CWaveWindow::StepNext), 150);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 150);
    w->StepTimeLine(CWaveWindow::StepPrevious);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 100);
    // Off-screen times re-centre the range with the same span.
    w->MoveTimeLine(50000);
    NWave::WaveTime s, e;
    w->GetVisibleRange(s, e);
    // The span of 1000 is laid around the new time: 50000 - 500 to 50000 + 500.
    EXPECT_EQ(s, 49500);
    EXPECT_EQ(e, 50500);
    // The jump moved the view away, so the range is set again before the marker checks, which use
    // times below 1000.
    w->SetVisibleRange(0, 1000);
    w->MoveTimeLine(300);
    // Tab with no markers leaves the line; then wraps round the markers.
    w->NextMarker(false);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 300);
    w->AddMarker(200, true);
    w->AddMarker(600, true);
    // The line is at 300 between markers at 200 and 600, so next is 600. There is none after that
    // and the search wraps to 200; going back from 200 wraps to 600.
    w->NextMarker(false);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 600);
    w->NextMarker(false);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 200) << "wraps to the first marker";
    w->NextMarker(true);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 600) << "previous wraps to the last";
    // Line and marker now both stand at 600, and 602 is close enough to hit either. The flag
    // decides which is returned: the marker with true, the line with false. At 400 nothing is near
    // and the result is null.
    EXPECT_EQ(w->FindTimeLineOrMarker(602, true), w->GetMarkerSet()->At(1));
    EXPECT_EQ(w->FindTimeLineOrMarker(602, false), w->GetMainTimeLine());
    EXPECT_EQ(w->FindTimeLineOrMarker(400, true), nullptr);
    w->RemoveMarker(w->GetMarkerSet()->At(0));
    EXPECT_EQ(w->GetMarkerSet()->Size(), 1u);
}

TEST(Window, ToolPromptsGoToTheStatusText)
{
    DisplayEditor ed(600, 200);
    CWaveWindow* w = ed.window();
    CWaveController* c = ed.impl()->getController();
    struct
    {
        int kind;
        const char* prompt;
    } cases[] = {
        {1, "Click to add new state. Right button cycles state."},
        {4, "Click in signal name area to add signals."},
        {8, "Click or click on edge and drag to add text annotation."},
        {9, "Click and drag on 2 edges to add delay."},
        {12, "Click and drag on 2 edges to measure difference."},
        {13, "Click to add time markers."},
        {6, "Ready"},
    };
    for (auto& k : cases) {
        w->SetTool(k.kind);
        EXPECT_EQ(w->GetCurrentTool()->GetToolCode(), k.kind);
        EXPECT_EQ(c->statusText(0), k.prompt);
    }
    // Relies on the table ending with kind 6: a refused kind leaves the current tool, so 6 must
    // still be there.
    w->SetTool(3);
    EXPECT_EQ(w->GetCurrentTool()->GetToolCode(), 6) << "not a tool: unchanged";
}

TEST(Ruler, ScaleFollowsTheWindow)
{
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    CWaveRuler* r = ed.impl()->getRuler();
    ASSERT_NE(r, nullptr);
    w->SetVisibleRange(0, 10000);
    // The step varies with the scale, so the test bounds the distance between ticks in pixels and
    // doesn't fix a time.
    const NWave::STickStep& t = r->GetTickStep();
    EXPECT_GE(t.spacing, 62);
    EXPECT_LE(t.spacing, 250);
    // Ruler x of the first tick is the canvas x of its time.
    EXPECT_EQ(r->RulerXOfCanvasX(w->TimeToX(r->GetFirstTick())), r->GetFirstTickX());
    EXPECT_EQ(r->TimeAtRulerX(r->RulerXOfCanvasX(w->TimeToX(4000))), 4000);
}

TEST(Ruler, TimeBoxEnterMovesTheLine)
{
    // Plain numbers with the units option off, times with units when on;
    // typed numbers are read either way, a unit of its own taken as typed.
    for (bool units : {false, true}) {
        DisplayEditor ed(1000, 300);
        ScriptedDisplayUi ui;
        // Set before the time box is first used, so both passes run the same steps and differ only
        // in the text shown.
        ed.impl()->getGlobals()->getOptions()->showTimeUnits = units;
        CWaveWindow* w = ed.window();
        CWaveRuler* r = ed.impl()->getRuler();
        w->SetVisibleRange(0, 1000);
        r->GetTimeEdit()->SetWindowText("12.5");
        r->OnTimeEnter();
        // 12.5 rounds to 13, and the box is rewritten with the time actually used, not with what
        // was typed.
        EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 13);
        CString shown;
        r->GetTimeEdit()->GetWindowText(shown);
        EXPECT_EQ(shown, units ? "13 ns" : "13");
        // 0.5 us is 500 units of 1 ns. It is read the same in both passes, because the option
        // governs what is written and not what is accepted.
        r->GetTimeEdit()->SetWindowText("0.5us");
        r->OnTimeEnter();
        EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 500);
        // The answer is queued first, since the message box opens inside OnTimeEnter().
        ui.ExpectMessageBox("Invalid time value", IDOK);
        r->GetTimeEdit()->SetWindowText("abc");
        r->OnTimeEnter();
        // A text that can't be read leaves the line where the last valid entry put it.
        EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 500);
    }
}

TEST(Options, DefaultsGridAndRangeChecks)
{
    DisplayEditor ed(600, 200);
    ScriptedDisplayUi ui;
    NWave::SWaveOptions* o = ed.impl()->getGlobals()->getOptions();
    // The starting spacing differs from the 25 that the Defaults button sets, so the change can be
    // seen.
    EXPECT_EQ(o->waveSpacing, 27);
    // Defaults give spacing 25; OK keeps it.
    ui.ExpectDialog("Waveform Options", [](CDialogScript& s) {
        s.Click(CWaveOptionDialog::IDC_DEFAULTS);
        s.PressOK();
    });
    EXPECT_EQ(CWaveOptionDialog::EditOptions(ed.impl()), IDOK);
    EXPECT_EQ(o->waveSpacing, 25);
    // A grid of 2.5 is stored as 3.
    ui.ExpectDialog("Waveform Options", [](CDialogScript& s) {
        s.SetText(CWaveOptionDialog::IDC_GRID_SIZE, "2.5");
        s.PressOK();
    });
    CWaveOptionDialog::EditOptions(ed.impl());
    // Number and text are both checked: the text is rewritten from the rounded number, not kept as
    // "2.5".
    EXPECT_EQ(o->gridSize, 3);
    EXPECT_EQ(o->gridText, "3");
    // An invalid grid is reset to 10 with its message when the box loses focus.
    ui.ExpectDialog("Waveform Options", [](CDialogScript& s) {
        s.SetText(CWaveOptionDialog::IDC_GRID_SIZE, "abc");
        // Moving the focus away triggers the check of the grid box, so the reset to 10 has
        // happened before OK is pressed.
        s.Focus(CWaveOptionDialog::IDC_WAVE_HEIGHT);
        s.PressOK();
    });
    ui.ExpectMessageBox("Invalid grid value: abc", IDOK);
    CWaveOptionDialog::EditOptions(ed.impl());
    EXPECT_EQ(o->gridSize, 10);
    // Out-of-range numbers are refused and the dialog stays open.
    ui.ExpectDialog("Waveform Options", [](CDialogScript& s) {
        s.SetText(CWaveOptionDialog::IDC_BUS_SLANT, "16");
        // OK with a bad value must not close the dialog, so the script has to cancel it for
        // EditOptions() to return.
        s.PressOK();
        EXPECT_TRUE(s.IsOpen());
        s.PressCancel();
    });
    ui.ExpectMessageBox(IDOK);
    EXPECT_EQ(CWaveOptionDialog::EditOptions(ed.impl()), IDCANCEL);
    // The refused 16 never reached the options.
    EXPECT_EQ(o->busSlant, 3);
}

TEST(Ruler, TabsArePainted)
{
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    // The tabs are drawn from these two sprites; if one failed to load, the test stops here with a
    // clear cause.
    ASSERT_NE(ed.impl()->getGlobals()->getTimeLineSprite(), nullptr);
    ASSERT_NE(ed.impl()->getGlobals()->getMarkerSprite(), nullptr);
    w->SetVisibleRange(0, 1000);
    w->MoveTimeLine(500);
    CWaveRuler* r = ed.impl()->getRuler();
    // UpdateWindow() paints at once, so Surface() holds the line's new place when it is read.
    r->Invalidate(false);
    r->UpdateWindow();
    const QImage img = r->Surface();
    const int x = w->GetMainTimeLine()->RulerX();
    const int y = w->GetMainTimeLine()->GetTabPosition().y - 4;
    EXPECT_EQ(PixelAt(img, x, y), 0xFF0000u) << "red arrow above the baseline at " << x << "," << y;
}

TEST(ValueColumn, DoubleClickSetsRadixThroughTheDialog)
{
    DisplayEditor ed(900, 300);
    ScriptedDisplayUi ui;
    CWaveSignal* bus = ed.add("bus<7:0>");
    bus->GetSignal()->AddEvent(0, std::string("00001010"));
    // The row needs its layout and a paint before the click, because the click point is taken from
    // its label top.
    ed.group()->refreshRows();
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
    ed.editorImage();
    CWaveSignalValue* values = ed.impl()->getValueView();
    ui.ExpectDialog("Set Radix", [](CDialogScript& s) {
        s.Click(179); // Decimal
        s.PressOK();
    });
    // The y is three pixels below the row's label top, which makes the double click land on this
    // bus.
    values->OnLButtonDblClk(0, CPoint(5, bus->GetLabelTop() + 3));
    EXPECT_EQ(bus->GetSignal()->GetRadix(), 3);
    // The value text is the one at the group's current time, so it is put on the event at 0;
    // 00001010 in decimal is 10.
    ed.group()->SetTime(0);
    EXPECT_EQ(bus->GetValueText(false), "10");
    // Binary is wider than the column fitted to "10": it grows to show it.
    ui.ExpectDialog("Set Radix", [](CDialogScript& s) {
        s.Click(176); // Binary
        s.PressOK();
    });
    values->OnLButtonDblClk(0, CPoint(5, bus->GetLabelTop() + 3));
    // Draws the editor before the column is measured, so that the width read is the one fitted to
    // the binary text.
    ed.editorImage();
    CRect text, client;
    ed.window()->MeasureText("00001010", text);
    values->GetClientRect(&client);
    EXPECT_GE(client.Width(), text.Width() + 2);
    // Below the last row nothing opens.
    values->OnLButtonDblClk(0, CPoint(5, 2000));
}

TEST(Markers, PropertiesDialogChangesTimeLabelAndDisplay)
{
    DisplayEditor ed(900, 300);
    ScriptedDisplayUi ui;
    CWaveWindow* w = ed.window();
    w->SetVisibleRange(0, 1000);
    CWaveTimeMarker* a = w->AddMarker(300, true);
    w->AddMarker(500, true);
    ui.ExpectDialog("Marker Properties", [](CDialogScript& s) {
        // Moves the marker from 300 to 700, past the one at 500, so the order in the set has to
        // change.
        s.SetText(CWaveMarkerDlg::IDC_TIME, "700");
        s.SetText(CWaveMarkerDlg::IDC_LABEL, "late");
        // Makes the tab show the label; the tab text checked below is "late" and not the time.
        s.Click(407); // Label
        s.PressOK();
    });
    EXPECT_TRUE(a->EditProperties(w));
    EXPECT_EQ(a->GetTime(), 700);
    EXPECT_EQ(a->GetTabText(), "late");
    // Index 1 holds the same object as before the edit: sorting moved it within the set without
    // replacing it, and the pointer stays usable.
    EXPECT_EQ(w->GetMarkerSet()->At(1), a) << "re-sorted by time";
}

TEST(Keys, NavigationKeysStepAndShift)
{
    DisplayEditor ed(900, 300);
    AddClock(ed, "clk", 100, 2000);
    CWaveWindow* w = ed.window();
    w->SetVisibleRange(0, 1000);
    w->MoveTimeLine(120);
    // Right and Left act as edge steps: from 120 to 150, then back to 100.
    w->OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 150);
    w->OnKeyDown(VK_LEFT, 1, 0);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 100);
    // End and Home go to the ends of the data, not of the visible range, which stops at 1000 while
    // the clock runs on towards 2000.
    w->OnKeyDown(VK_END, 1, 0);
    NSim::SimTime ds, de;
    ed.group()->GetDataRange(ds, de);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), de);
    w->OnKeyDown(VK_HOME, 1, 0);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), ds);
    // The value column hands its keys to the window.
    ed.impl()->getValueView()->OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 50);
}

TEST(Keys, EscapeLeavesADrawingToolForSelect)
{
    DisplayEditor ed(900, 300);
    CWaveWindow* w = ed.window();
    for (int tool : {1, 8, 9, 12, 13}) {
        SCOPED_TRACE(tool);
        w->SetTool(tool);
        // Makes sure the tool was really switched; if it had stayed at 6, the check after Escape
        // would prove nothing.
        ASSERT_EQ(w->GetCurrentTool()->GetToolCode(), tool);
        w->OnKeyDown(VK_ESCAPE, 1, 0);
        EXPECT_EQ(w->GetCurrentTool()->GetToolCode(), 6);
    }
    // With the select tool already active, Escape leaves it as it is.
    w->OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(w->GetCurrentTool()->GetToolCode(), 6);
}

TEST(Window, ThumbAtTheCanvasEndRelaysOutOnRelease)
{
    DisplayEditor ed(800, 300);
    AddClock(ed, "clk", 100, 100000);
    CWaveWindow* w = ed.window();
    w->SetVisibleRange(10000, 12000);
    ed.waveImage();
    const NWave::WaveTime origin = w->GetCanvasOrigin();
    CRect client;
    w->GetClientRect(&client);
    // The last scroll position: one client width before the canvas end, so nothing remains to the
    // right.
    const int endX = w->GetCanvasWidth() - client.Width();
    CClientDC dc(w);
    w->OnPrepareDC(&dc);
    // During the drag the call answers true although the canvas keeps its origin. The new layout
    // waits for SB_ENDSCROLL, so a caller can't read true as "the canvas has moved".
    EXPECT_TRUE(w->SyncToScrollPosition(&dc, SB_THUMBTRACK, endX, false));
    EXPECT_EQ(w->GetCanvasOrigin(), origin) << "dragging: only the ruler follows";
    EXPECT_TRUE(w->SyncToScrollPosition(&dc, SB_ENDSCROLL, endX + 1, false));
    NWave::WaveTime s, e;
    w->GetVisibleRange(s, e);
    EXPECT_GT(w->GetCanvasOrigin(), origin) << "released: the canvas is centred again";
    // After the new layout three values must agree: the x of the visible start, the visible left
    // edge and the scroll position. A mismatch would draw the waveforms beside the ruler's scale.
    EXPECT_EQ(w->TimeToX(s), w->GetVisibleLeftX());
    EXPECT_EQ(w->GetScrollPosition().x, w->GetVisibleLeftX());
}

TEST(Window, ContextMenuFollowsTheTool)
{
    DisplayEditor ed(800, 300);
    ScriptedDisplayUi ui;
    CWaveWindow* w = ed.window();
    ui.ExpectPopupMenu(0u);
    w->OnRButtonDown(0, CPoint(100, 100));
    w->SetTool(CWaveWindow::ToolAddEdge);
    ui.ExpectPopupMenu(0u);
    w->OnRButtonDown(0, CPoint(100, 100));
    // Stops the test before the two records are indexed below.
    ASSERT_EQ(ui.PopupMenus().size(), 2u);
    auto texts = [](const CScriptedUiDriver::PopupRecord& r) {
        std::string s;
        for (const auto& i : r.items)
            s += i.text + "|";
        return s;
    };
    EXPECT_EQ(texts(ui.PopupMenus()[0]), "Display...|Time Units...|");
    // Compares the first eight characters, the three states and the start of the fourth entry, so
    // later entries may change freely.
    EXPECT_EQ(texts(ui.PopupMenus()[1]).substr(0, 8), "L|H|Z|Va");
}

TEST(Ruler, DragsSnapZoomAndCancel)
{
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    CWaveRuler* r = ed.impl()->getRuler();
    w->SetVisibleRange(0, 1000);
    w->AddMarker(600, false);
    w->MoveTimeLine(200);
    // Turns a time into the ruler's own x: first to canvas x, then to ruler x. It must be called
    // anew after a zoom, as it uses the window's current scale.
    auto rx = [&](NWave::WaveTime t) { return r->RulerXOfCanvasX(w->TimeToX(t)); };
    const int y = r->GetBaseline() - 2;
    // Drag the time line's tab and drop it two pixels from the marker.
    r->OnLButtonDown(MK_LBUTTON, CPoint(rx(200), y));
    r->OnMouseMove(MK_LBUTTON, CPoint(rx(400), y));
    r->OnMouseMove(MK_LBUTTON, CPoint(rx(600) + 2, y));
    r->OnLButtonUp(0, CPoint(rx(600) + 2, y));
    // Two pixels cover more than two time units at this scale, so an exact 600 can only come from
    // snapping to the marker.
    EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 600);
    // A click elsewhere moves the line there.
    r->OnLButtonDown(MK_LBUTTON, CPoint(rx(100), y));
    r->OnLButtonUp(0, CPoint(rx(100), y));
    // A pixel covers more than one time unit here, so the time may be off by a little.
    EXPECT_NEAR(w->GetMainTimeLine()->GetTime(), 100, 2);
    // Dragging a range zooms to it; releasing above the bar cancels.
    r->OnLButtonDown(MK_LBUTTON, CPoint(rx(300), y));
    r->OnMouseMove(MK_LBUTTON, CPoint(rx(500), y));
    // The negative y is above the bar, so this drag from 300 to 500 is dropped and the range stays
    // 0..1000.
    r->OnLButtonUp(0, CPoint(rx(500), -5));
    NWave::WaveTime s, e;
    w->GetVisibleRange(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 1000);
    // (the press moved the line to 300: start away from it)
    r->OnLButtonDown(MK_LBUTTON, CPoint(rx(350), y));
    r->OnMouseMove(MK_LBUTTON, CPoint(rx(550), y));
    r->OnLButtonUp(0, CPoint(rx(550), y));
    w->GetVisibleRange(s, e);
    EXPECT_NEAR(s, 350, 2);
    EXPECT_NEAR(e, 550, 2);
}

TEST(Window, FollowAndExtendToData)
{
    DisplayEditor ed(800, 300);
    AddClock(ed, "clk", 100, 5000);
    CWaveWindow* w = ed.window();
    NSim::SimTime ds, de;
    ASSERT_TRUE(ed.group()->GetDataRange(ds, de));
    w->SetVisibleRange(1000, 2000);
    // Shifts the view and keeps its span: it now ends at de and starts at de - 1000.
    w->FollowData();
    NWave::WaveTime s, e;
    w->GetVisibleRange(s, e);
    EXPECT_EQ(e, de) << "keeps the span and ends at the data end";
    EXPECT_EQ(e - s, 1000);
    w->SetVisibleRange(1000, 2000);
    w->ExtendToData();
    w->GetVisibleRange(s, e);
    // The result is the union of the old range and the data range, so neither end moves inwards.
    // The template argument is spelled out because std::min and std::max need both operands to
    // have one type.
    EXPECT_EQ(s, std::min<NWave::WaveTime>(1000, ds));
    EXPECT_EQ(e, std::max<NWave::WaveTime>(2000, de));
}

TEST(Ruler, LargeTimesStayExact)
{
    // Beyond six digits a "%g" text is rounded: the box would show
    // "1.23457e+06" and Enter would move the line to 1234570.
    for (bool units : {false, true}) {
        DisplayEditor ed(1000, 300);
        ed.impl()->getGlobals()->getOptions()->showTimeUnits = units;
        CWaveWindow* w = ed.window();
        CWaveRuler* r = ed.impl()->getRuler();
        w->SetVisibleRange(0, 3000000);
        w->MoveTimeLine(1234567);
        CString shown;
        r->GetTimeEdit()->GetWindowText(shown);
        EXPECT_EQ(shown, units ? "1.234567 ms" : "1234567");
        // Enter without typing reads back the box's own text, so each digit must survive being
        // written and parsed; 1.234567 ms is 1234567 units of 1 ns.
        r->OnTimeEnter();
        EXPECT_EQ(w->GetMainTimeLine()->GetTime(), 1234567);
        CWaveTimeMarker* m = w->AddMarker(2500001, false);
        EXPECT_EQ(m->GetTabText(), units ? "2.500001 ms" : "2500001");
    }
}

TEST(Ruler, ScaleEndsWhereTheWaveformAreaEnds)
{
    // Narrow and wide windows alike: the scale reaches the area's right
    // edge and stops there, leaving the bar's face over the scroll bar.
    for (int width : {700, 900, 1800}) {
        DisplayEditor ed(width, 300);
        CWaveWindow* w = ed.window();
        CWaveRuler* r = ed.impl()->getRuler();
        w->SetVisibleRange(0, 1000);
        ed.editorImage();
        // The expected edge is found in two ways, from the canvas mapping here and from screen
        // rectangles below. The band has to agree with both.
        const int right = r->RulerXOfCanvasX(w->GetVisibleRightX());
        EXPECT_EQ(r->GetBand().right, right) << width;
        CRect area, bar;
        w->GetWaveAreaOnScreen(area);
        r->GetWindowRect(&bar);
        EXPECT_EQ(area.right - bar.left, right) << width;
        const QImage face = r->Surface();
        // Counts the white pixels in one column between the top of the band and the baseline.
        auto whiteIn = [&](int x) {
            int n = 0;
            for (int y = r->GetBand().top; y < r->GetBaseline(); ++y)
                n += PixelAt(face, x, y) == 0xFFFFFFu;
            return n;
        };
        EXPECT_GT(whiteIn(right - 2), 3) << "the strip is white up to the edge";
        // Keeps the column read next inside the image.
        ASSERT_LT(right + 3, face.width()) << "the bar runs on over the scroll bar";
        EXPECT_EQ(whiteIn(right + 3), 0) << "no scale over the scroll bar";
    }
}

TEST(ValueColumn, FitsValuesWhenResultRowsArrive)
{
    // Result signals come without a refit request; the column must still
    // show a 32-bit value whole, and keep a width the user chose later.
    DisplayEditor ed(1200, 400);
    ASSERT_TRUE(ed.doc()->open(std::string(PW_TEST_DATA) + "/vcd/alu.vcd"));
    CWaveGroup* g = ed.group();
    ASSERT_NE(g->createSignalInRow("/TOP/top/u_alu/W<31:0>", -1, 0, g->GetCurrentDataName()), nullptr);
    ASSERT_NE(g->createSignalInRow("/TOP/top/a<15:0>", -1, 0, g->GetCurrentDataName()), nullptr);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
    ed.editorImage();
    CWaveSignalValue* values = ed.impl()->getValueView();
    CRect text;
    // Eight hex digits are the full width of the 32-bit W, the wider of the two signals.
    ed.window()->MeasureText("00000010", text);
    CRect client;
    values->GetClientRect(&client);
    EXPECT_GE(client.Width(), text.Width() + 2);

    // Stands for a width chosen by the user. It is set after the rows have arrived, so the next
    // update brings none and must not fit the column again.
    ed.impl()->getView()->setColumnWidth(1, 30);
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
    ed.editorImage();
    values->GetClientRect(&client);
    EXPECT_LE(client.Width(), 40) << "a repaint without new rows keeps the chosen width";
}

TEST(Ruler, LabelsCutByTheBandAreLeftOut)
{
    // The tick at 1234550 lies left of the band: its label, cut to "550",
    // would name another time. The next tick's label is whole.
    DisplayEditor ed(1000, 300);
    CWaveWindow* w = ed.window();
    CWaveRuler* r = ed.impl()->getRuler();
    w->SetVisibleRange(1234567, 1234999);
    r->Invalidate(false);
    r->UpdateWindow();
    const QImage img = r->Surface();
    // The case under test needs a first tick outside the band; if a changed step or scale moved it
    // inside, the test would pass without showing anything.
    ASSERT_LT(r->GetFirstTickX(), r->GetBand().left);
    const int spacing = r->GetTickStep().spacing;
    // Steps from tick to tick until the first one inside the band, whose label has room to be
    // drawn whole.
    int firstWhole = r->GetFirstTickX();
    while (firstWhole < r->GetBand().left)
        firstWhole += spacing;
    const int labelTop = r->GetBaseline() - 16, labelBottom = r->GetBaseline() - 5;
    // Between the left edge of the band and that tick there must be no dark pixel, which a cut
    // label would leave. The check after it shows that labels are drawn at all.
    EXPECT_EQ(DarkCount(img, r->GetBand().left + 2, labelTop, firstWhole - 1, labelBottom), 0);
    EXPECT_GT(DarkCount(img, firstWhole + 1, labelTop, firstWhole + 40, labelBottom), 10);
}

TEST(ValueColumn, ValuesFollowTheTimeLineWhateverThePaintsMoved)
{
    // Painting walks each drawn row's cursor across the view; the values must
    // still be those at the time line, for the rows on screen and off it, and
    // after the line moves inside the view (where only the line is redrawn).
    DisplayEditor ed(800, 200);
    std::vector<CWaveSignal*> rows;
    // Forty rows can't fit in an editor 200 pixels high, so many are off screen. Adding r to the
    // phase makes neighbouring rows opposite, so a value taken from the next row shows up.
    for (int r = 0; r < 40; ++r) {
        CWaveSignal* p = ed.add("s" + std::to_string(r));
        for (int t = 0; t < 10000; t += 100)
            p->GetSignal()->AddEvent(t, ((t / 100 + r) % 2) ? '1' : '0');
        rows.push_back(p);
    }
    ed.doc()->updateAllViews(nullptr, NWave::EUpdateHint::RedrawAll);
    ed.window()->SetVisibleRange(0, 10000);
    // Each time falls inside a 100-unit step: 2550 is in step 25, so row 0 shows 1 and row 3 shows
    // 0, as 28 is even. 7020 and 7090 share step 70, a move that changes no value, and 120 goes
    // back. They all lie in the visible range, so the view stays put.
    for (int t : {2550, 7020, 7090, 120}) {
        ed.window()->MoveTimeLine(t);
        ed.editorImage();
        // The values are read after a full paint, which is what could have left the cursors
        // elsewhere.
        ed.impl()->getValueView()->Refresh();
        for (int r = 0; r < 40; ++r)
            EXPECT_EQ(rows[r]->GetValueText(false), ((t / 100 + r) % 2) ? "1" : "0")
                << "row " << r << " at " << t;
    }
}
