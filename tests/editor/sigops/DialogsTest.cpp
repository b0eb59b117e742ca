// The property dialogs on their own: fields that follow each other, the
// signal list dialogs' counts and checks, the time options check.
#include "SigOpsFixture.h"

#include "base/WaveController.h"
#include "display/WaveMarkerDlg.h"
#include "document/WaveSignalListDlgs.h"
#include "document/WaveSignalPropertiesDlg.h"
#include "document/WaveTimeOptionDlg.h"
#include "editing/WaveDelayPropertiesDlg.h"
#include "nsim/core/SimVars.h"
#include "resources/SigOpsStrings.h"
#include "resources/Strings.h"

// Runs the property, delay, time option, signal list and marker dialogs on their own against a
// scripted user. A test fills the dialog's fields, queues a script with ScriptedUi and calls
// DoModal; the script then types, moves the focus, reads controls back and closes the dialog,
// after which the fields are checked. Message boxes and file dialogs raised on the way have to be
// queued before DoModal too, and ui.Verify() must hold at the end. Controls are addressed by their
// numeric ids.
TEST(PropertiesDialog, WidthAndNameFollowEachOther)
{
    ScriptedUi ui;
    Editor e(true);
    // The last two columns are the expected name and width. A new width keeps the low index and
    // the direction: d<3:0> at 8 becomes d<7:0>, d<0:3> becomes d<0:7>, and 1 drops the range. The
    // widths x and 0 leave the name alone but stay in the field. A name typed without a range
    // takes the width in force, so q at width 4 becomes q<3:0>.
    struct SCase
    {
        std::string name, width, typed;
        int field; // the field typed into: 126 width, 295 name (then left)
        std::string name2, width2;
    } cases[] = {
        {"d", "1", "8", 126, "d<7:0>", "8"},      {"d<3:0>", "4", "8", 126, "d<7:0>", "8"},
        {"d<0:3>", "4", "8", 126, "d<0:7>", "8"}, {"d<3:0>", "4", "1", 126, "d", "1"},
        {"d<3:0>", "4", "x", 126, "d<3:0>", "x"}, {"d<3:0>", "4", "0", 126, "d<3:0>", "0"},
        {"q", "1", "q<7:0>", 295, "q<7:0>", "8"}, {"q", "4", "q", 295, "q<3:0>", "4"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name + " <- " + c.typed);
        CWaveSignalPropertiesDlg dlg(e.impl(), nullptr);
        dlg.name = c.name;
        dlg.width = c.width;
        dlg.memberList = c.name;
        ui.ExpectDialog("Signal Properties", [&](CDialogScript& d) {
            d.SetText(c.field, c.typed);
            // The typed field has to lose the focus before the other one is read, so the focus
            // goes to whichever of the two was not typed into.
            d.Focus(c.field == 126 ? 295 : 126);
            EXPECT_EQ(d.GetText(295), c.name2);
            EXPECT_EQ(d.GetText(126), c.width2);
            d.PressOK();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.name, c.name2);
        if (c.field == 126) {
            EXPECT_EQ(dlg.memberList, c.name2) << "a member list that was the name follows it";
        }
    }
    EXPECT_TRUE(ui.Verify());
}

TEST(PropertiesDialog, SeveralSignalsAndEnumeratedSignals)
{
    ScriptedUi ui;
    Editor e(true);
    {
        CWaveSignalPropertiesDlg dlg(e.impl(), nullptr);
        dlg.name = NWave::SigStr::kSelectedSignals;
        dlg.memberList = "a b";
        dlg.width = "1";
        dlg.readOnly = 2;
        // With 7 as the radix choice none of the controls 176 to 180 is checked, and after OK
        // radix reads -1 while useMnemonics reads 1.
        dlg.SetRadixChoice(7, 1);
        ui.ExpectDialog("Signal Properties", [](CDialogScript& d) {
            EXPECT_EQ(d.GetText(295), "");
            EXPECT_EQ(d.GetText(297), "Selected Signals:");
            EXPECT_FALSE(d.IsEnabled(394));
            d.SetText(126, "8");
            EXPECT_EQ(d.GetText(295), "") << "neither name nor width can be edited";
            for (int id = 176; id <= 180; ++id)
                EXPECT_FALSE(d.IsChecked(id));
            EXPECT_FALSE(d.IsVisible(162));
            EXPECT_FALSE(d.IsVisible(163));
            d.PressOK();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.readOnly, 2) << "hidden members pass through";
        EXPECT_EQ(dlg.useMnemonics, 1);
        EXPECT_EQ(dlg.radix, -1);
    }
    {
        CWaveSignalPropertiesDlg dlg(e.impl(), nullptr);
        dlg.name = "state";
        dlg.width = "1";
        // Type 3 shows as Enumerated, and the width field stays blank although the width was set
        // to 1.
        dlg.signalType = 3;
        ui.ExpectDialog("Signal Properties", [](CDialogScript& d) {
            EXPECT_EQ(d.GetText(296), "Enumerated");
            EXPECT_EQ(d.GetText(126), "");
            EXPECT_FALSE(d.IsVisible(175));
            EXPECT_FALSE(d.IsVisible(176));
            EXPECT_FALSE(d.IsEnabled(395));
            d.PressCancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(ui.Verify());
}

TEST(DelayDialog, MinMaxAndDeltaRecomputeEachOther)
{
    ScriptedUi ui;
    Editor e(true);
    CWaveDelayPropertiesDlg dlg(e.impl(), nullptr);
    dlg.minText = "10";
    dlg.maxText = "30";
    dlg.deltaText = "20";
    ui.ExpectDialog("Delay Properties", [](CDialogScript& d) {
        // Control 228 is Min, 230 is Max and 242 is Delta, with Delta = Max - Min. Max is typed
        // again as 30, so Delta stays 30 - 10 = 20.
        d.SetText(230, "30");
        d.Focus(233);
        EXPECT_EQ(d.GetText(242), "20");
        // A typed Delta moves Max and leaves Min alone: 10 + 5 = 15.
        d.SetText(242, "5");
        d.Focus(233);
        EXPECT_EQ(d.GetText(230), "15");
        // Max is still 15 when Min is left, which gives 15 - 50 = -35 for a moment; the new Max
        // then gives 20 - 50 = -30. A negative Delta is allowed.
        d.SetText(228, "50");
        d.SetText(230, "20"); // leaving Min recomputes with the old Max first
        d.Focus(233);
        EXPECT_EQ(d.GetText(242), "-30");
        // Min loses its minus sign, so Delta becomes 20 - 10 = 10.
        d.SetText(228, "-10");
        d.Focus(233);
        EXPECT_EQ(d.GetText(228), "10");
        EXPECT_EQ(d.GetText(242), "10");
        d.SetText(242, "soon");
        d.Focus(233);
        EXPECT_EQ(d.GetText(230), "20") << "a bad time changes nothing";
        // A valid Delta replaces the bad text before OK, and one message box is queued for the
        // whole script.
        d.SetText(242, "10");
        d.PressOK();
    });
    ui.ExpectMessageBox("Invalid time value", IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.minText, "10");
    EXPECT_TRUE(ui.Verify());
}

TEST(TimeOptionsDialog, PrecisionNoCoarserThanResolution)
{
    ScriptedUi ui;
    Editor e(true);
    // The resolution lives in a global variable outside the dialog, so the test first gives it a
    // known value.
    NSim::g_simVars.Set(NSim::kSimResolution, "ns");
    {
        CWaveTimeOptionDlg dlg(e.impl(), nullptr);
        dlg.cycleText = "100";
        dlg.resolution = "ns";
        dlg.precision = "ns";
        ui.ExpectDialog("Time Options", [](CDialogScript& d) {
            // Picking ps leaves the precision at ns, which is coarser, so the first OK is refused
            // and the dialog stays open. With both at ps the second OK passes: equal units are
            // accepted.
            d.Select(251, "ps");
            d.PressOK(); // ns precision, ps resolution
            EXPECT_TRUE(d.IsOpen());
            d.Select(253, "ps");
            d.PressOK();
        });
        ui.ExpectMessageBox(NWave::SigStr::kPrecision, IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    // The unit chosen shows at once; Cancel (button or Escape) puts back the
    // unit in force and its status pane, OK keeps the chosen one.
    NSim::g_simVars.Set(NSim::kSimResolution, "ns");
    // The OK above left ps in force, hence the reset to ns; pane 5 is given the same unit so that
    // its change and its return can both be seen.
    e.impl()->getController()->SetStatusText(5, "ns");
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        CWaveTimeOptionDlg dlg(e.impl(), nullptr);
        dlg.cycleText = "100";
        dlg.resolution = "ns";
        dlg.precision = "ns";
        ui.ExpectDialog("Time Options", [&](CDialogScript& d) {
            d.Select(251, "us");
            // Read inside the script, while the dialog is still open, because the new unit must be
            // in force before any button is pressed.
            std::string shown;
            NSim::g_simVars.Get(NSim::kSimResolution, shown);
            EXPECT_EQ(shown, "us");
            EXPECT_EQ(e.impl()->getController()->statusText(5), "us");
            if (escape)
                d.Dialog().CancelFromWindow();
            else
                d.PressCancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        std::string unit;
        NSim::g_simVars.Get(NSim::kSimResolution, unit);
        EXPECT_EQ(unit, "ns");
        EXPECT_EQ(e.impl()->getController()->statusText(5), "ns");
    }
    {
        // OK after the same choice. The ns precision is finer than us, so no message box is
        // queued.
        CWaveTimeOptionDlg dlg(e.impl(), nullptr);
        dlg.cycleText = "100";
        dlg.resolution = "ns";
        dlg.precision = "ns";
        ui.ExpectDialog("Time Options", [](CDialogScript& d) {
            d.Select(251, "us");
            d.PressOK();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.resolution, "us");
        std::string unit;
        NSim::g_simVars.Get(NSim::kSimResolution, unit);
        EXPECT_EQ(unit, "us");
    }
    EXPECT_TRUE(ui.Verify());
}

TEST(SignalListDialogs, SaveShowsTheRowsAndChecksThem)
{
    ScriptedUi ui;
    Editor e(true);
    for (int r = 0; r < 5; ++r)
        e.add("s" + std::to_string(r), r);
    CWaveSaveSignalListDlg dlg(e.impl(), nullptr);
    ui.ExpectDialog("Save Signal List File", [](CDialogScript& d) {
        // Control 126 is the first row and 157 the last. The count is last - first + 1, here 4 - 0
        // + 1 = 5.
        EXPECT_EQ(d.GetText(126), "0");
        EXPECT_EQ(d.GetText(157), "4");
        EXPECT_EQ(d.GetText(365), "Number of Signals: 5");
        EXPECT_TRUE(d.IsVisible(365));
        // Characters that are not digits are dropped. The count follows the rows typed, not the
        // signals present: 7 - 0 + 1 = 8 with five signals.
        d.SetText(157, "7a");
        EXPECT_EQ(d.GetText(157), "7");
        EXPECT_EQ(d.GetText(365), "Number of Signals: 8");
        // The first OK fails for want of a file name, the second because row 9 lies after row 7,
        // and the third passes with rows 2 to 7.
        d.PressOK();
        d.SetText(364, "out.sig");
        d.SetText(126, "9");
        d.PressOK();
        d.SetText(126, "2");
        d.PressOK();
    });
    ui.ExpectMessageBox(NWave::Str::kNoListName, IDOK);
    ui.ExpectMessageBox(NWave::SigStr::kStartAfterStop, IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ui.MessageBoxes()[0].caption, "Save Signal List File");
    // The mask 0xF0 keeps the icon bits of the message box type.
    EXPECT_EQ(ui.MessageBoxes()[0].type & 0xF0, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(dlg.stopRow, "7");

    Editor empty(true);
    CWaveSaveSignalListDlg none(empty.impl(), nullptr);
    ui.ExpectDialog("Save Signal List File", [](CDialogScript& d) {
        // Without signals both rows are 0, which still counts as one row: 0 - 0 + 1.
        EXPECT_EQ(d.GetText(157), "0");
        EXPECT_EQ(d.GetText(365), "Number of Signals: 1");
        d.Click(284);
        EXPECT_EQ(d.GetText(364), "/tmp/new.sig");
        d.PressCancel();
    });
    ui.ExpectFileDialog("/tmp/new.sig");
    none.DoModal();
    ASSERT_FALSE(ui.FileDialogs().empty());
    EXPECT_FALSE(ui.FileDialogs().back().open) << "a new file's name can be chosen";
    EXPECT_EQ(ui.FileDialogs().back().defaultExt, "sig");
    EXPECT_TRUE(ui.Verify());
}

TEST(SignalListDialogs, OpenCountsTheFileAndRefusesWhatDoesNotFit)
{
    ScriptedUi ui;
    TempDir dir;
    const std::string list = dir.file("ten.sig");
    writeAll(list, "#\n.numSignalGroups  10\n");
    struct SCase
    {
        int lastRow; // a signal there makes the free row lastRow + 1
        // Ten rows fit from free row 2030 but not from 2040. Both cases later type 3 as the row,
        // so the difference comes from the last used row and not from the typed one.
        bool fits;
    } cases[] = {{2039, false}, {2029, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.lastRow);
        Editor e(true);
        e.add("z", c.lastRow);
        e.group()->refreshRows();
        CWaveOpenSignalListDlg dlg(e.impl(), nullptr);
        ui.ExpectDialog("Open Signal List File", [&](CDialogScript& d) {
            EXPECT_EQ(d.GetText(126), std::to_string(c.lastRow + 1));
            EXPECT_EQ(d.GetText(365), "Number of Signals: 0");
            // No name and then a missing file are each refused with a message, and the dialog
            // stays open for the next step. The browse button 284 fills in the real file, whose
            // header line gives the count of 10.
            d.PressOK();
            d.SetText(364, dir.file("missing.sig"));
            d.PressOK();
            d.Click(284);
            EXPECT_EQ(d.GetText(365), "Number of Signals: 10");
            d.SetText(126, "3");
            d.PressOK();
            // A refused OK leaves the dialog open, so the script has to cancel it; DoModal then
            // returns IDCANCEL for the list that does not fit.
            if (d.IsOpen())
                d.PressCancel();
        });
        ui.ExpectMessageBox(NWave::Str::kNoListName, IDOK);
        ui.ExpectMessageBox(NWave::Str::kListMissing, IDOK);
        ui.ExpectFileDialog(list);
        if (!c.fits)
            ui.ExpectMessageBox(NWave::Str::kTooManySignals, IDOK);
        EXPECT_EQ(dlg.DoModal(), c.fits ? IDOK : IDCANCEL);
        EXPECT_TRUE(ui.Verify());
    }
}

TEST(MarkerDialog, TimeMustBeAWholeNumber)
{
    ScriptedUi ui;
    Editor e(true);
    CWaveMarkerDlg dlg(e.impl(), nullptr);
    dlg.time = 50;
    dlg.display = 1;
    ui.ExpectDialog("Marker Properties", [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(409), "50");
        // Text that is not a number keeps the dialog open. Once 75 is typed, OK stores the time
        // and the label, and display, which the script does not touch, stays 1.
        d.SetText(409, "soon");
        d.PressOK();
        EXPECT_TRUE(d.IsOpen());
        d.SetText(409, "75");
        d.SetText(408, "edge");
        d.PressOK();
    });
    ui.ExpectMessageBox(IDOK); // the data exchange's own refusal
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.time, 75);
    EXPECT_EQ(dlg.label, "edge");
    EXPECT_EQ(dlg.display, 1);
    EXPECT_TRUE(ui.Verify());
}
