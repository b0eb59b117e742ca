// The options dialog edits a copy of the instance's options: nothing it did
// stays when it is cancelled.
#include "DisplayFixture.h"

#include "base/Globals.h"
#include "display/WaveOptionDialog.h"

TEST(OptionsValue, CancelLeavesEveryOption)
{
    DisplayEditor ed(600, 200);
    ScriptedDisplayUi ui;
    NWave::SWaveOptions* o = ed.impl()->getGlobals()->getOptions();
    o->gridSize = 3;
    const NWave::SWaveOptions before = *o;
    // The grid box refuses "abc" and resets itself to 10 on losing the
    // focus; the spacing is typed; then Cancel.
    ui.ExpectDialog("Waveform Options", [](CDialogScript& s) {
        EXPECT_FALSE(s.IsEnabled(CWaveOptionDialog::IDC_OPTIONS_HELP)) << "there is no help to show";
        s.SetText(CWaveOptionDialog::IDC_GRID_SIZE, "abc");
        s.Focus(CWaveOptionDialog::IDC_WAVE_HEIGHT);
        s.SetText(CWaveOptionDialog::IDC_WAVE_SPACING, "40");
        s.Click(CWaveOptionDialog::IDC_DEFAULTS);
        s.PressCancel();
    });
    ui.ExpectMessageBox("Invalid grid value: abc", IDOK);
    EXPECT_EQ(CWaveOptionDialog::EditOptions(ed.impl()), IDCANCEL);
    EXPECT_EQ(o->gridSize, 3);
    EXPECT_EQ(o->gridText, before.gridText);
    EXPECT_EQ(o->waveSpacing, before.waveSpacing);
    EXPECT_EQ(o->busSlant, before.busSlant);

    // OK stores what the dialog shows.
    ui.ExpectDialog("Waveform Options", [](CDialogScript& s) {
        s.SetText(CWaveOptionDialog::IDC_WAVE_SPACING, "40");
        s.PressOK();
    });
    EXPECT_EQ(CWaveOptionDialog::EditOptions(ed.impl()), IDOK);
    EXPECT_EQ(o->waveSpacing, 40);
    EXPECT_EQ(o->gridSize, 3);
}

// Enter leaves the grid box without its check: OK refuses the text instead of
// closing as if it had been taken. Cancel takes the focus from a bad text
// without a complaint (which would eat the click).
TEST(OptionsValue, EnterWithABadGridIsRefusedInTheDialog)
{
    DisplayEditor ed(600, 200);
    ScriptedDisplayUi ui;
    NWave::SWaveOptions* o = ed.impl()->getGlobals()->getOptions();
    o->gridSize = 3;
    ui.ExpectDialog("Waveform Options", [](CDialogScript& s) {
        s.SetText(CWaveOptionDialog::IDC_GRID_SIZE, "abc");
        s.PressCancel();
    });
    EXPECT_EQ(CWaveOptionDialog::EditOptions(ed.impl()), IDCANCEL);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(o->gridSize, 3);
    ui.ExpectDialog("Waveform Options", [&ui](CDialogScript& s) {
        s.SetText(CWaveOptionDialog::IDC_GRID_SIZE, "0");
        ui.ExpectMessageBox("Invalid grid value: 0", IDOK);
        s.Dialog().DialogKey(true, nullptr);
        EXPECT_TRUE(s.IsOpen());
        EXPECT_EQ(s.GetText(CWaveOptionDialog::IDC_GRID_SIZE), "10");
        s.SetText(CWaveOptionDialog::IDC_GRID_SIZE, "4");
        s.Dialog().DialogKey(true, nullptr);
    });
    EXPECT_EQ(CWaveOptionDialog::EditOptions(ed.impl()), IDOK);
    EXPECT_TRUE(ui.Verify());
    EXPECT_EQ(o->gridSize, 4);
}
