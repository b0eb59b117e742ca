// Times with units, written and read back.
#include "DisplayFixture.h"
#include "NonCLocale.h"

#include <clocale>

#include "base/TimeUnits.h"
#include "base/WaveController.h"
#include "display/WaveOptionDialog.h"
#include "display/WaveRuler.h"
#include "display/WaveTimeLine.h"

using namespace NWave;

// The exponent is the power of ten, in seconds, of one time unit. "10ps" is 10 * 10^-12 s and
// gives -11; "100ms " gives -1 and shows that a trailing blank is accepted.
TEST(TimeText, ResolutionExponents)
{
    struct Case
    {
        const char* units;
        bool ok;
        int exp;
    } cases[] = {{"fs", true, -15}, {"ns", true, -9},  {"10ps", true, -11}, {"100ms ", true, -1},
                 {"sec", true, 0},  {"min", false, 0}, {"bogus", false, 0}};
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a call that reports success without storing an
        // exponent fails.
        int e = 99;
        EXPECT_EQ(ResolutionExponent(c.units, e), c.ok) << c.units;
        if (c.ok) {
            EXPECT_EQ(e, c.exp) << c.units;
        }
    }
}

// A time is t * 10^exp seconds, written in the largest unit that leaves at least 1 before the
// point: 1250000000 at -15 is 1.25 us, while 999 stays in fs. Zero has no unit, and seconds are
// the top, so 5000 s isn't shortened.
TEST(TimeText, WritesTheLargestUnitExactly)
{
    struct Case
    {
        std::int64_t t;
        int exp;
        const char* text;
    } cases[] = {
        {0, -15, "0"},
        {50000000, -15, "50 ns"},
        {1250000000, -15, "1.25 us"},
        {1234567, -15, "1.234567 ns"},
        {999, -15, "999 fs"},
        {1000, -9, "1 us"},
        {2147483647, -9, "2.147483647 s"},
        {1, -11, "10 ps"},
        {-2500, -12, "-2.5 ns"},
        {5000, 0, "5000 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeToUnitText(c.t, c.exp), c.text) << c.t;
}

// The unit is chosen from the tick step and then used for the labels, so they share one unit. A
// step of 2 at exponent -11 is 20 ps, hence -12, and time 3 on that scale reads "30 ps".
TEST(TimeText, RulerLabelsUseTheUnitOfAWholeStep)
{
    EXPECT_EQ(LabelUnitFor(50000000, -15), -9);  // 50 ns, not 0.05 us
    EXPECT_EQ(LabelUnitFor(250000000, -15), -9); // 250 ns
    EXPECT_EQ(LabelUnitFor(1000000000, -15), -6);
    EXPECT_EQ(LabelUnitFor(25, -9), -9);
    EXPECT_EQ(LabelUnitFor(2, -11), -12); // 20 ps
    EXPECT_EQ(TimeInUnit(150000000, -15, -9), "150 ns");
    EXPECT_EQ(TimeInUnit(0, -15, -9), "0");
    EXPECT_EQ(TimeInUnit(3, -11, -12), "30 ps");
}

// A number without a unit counts time units; one with a unit is converted: "2.5us" at -12 is 2.5 *
// 10^-6 / 10^-12 = 2500000. Halves round up (12.5 to 13), negative times become 0, and "10 s" in
// fs, 10^16, stops at the largest 32-bit time.
TEST(TimeText, ReadsNumbersWithAndWithoutUnits)
{
    struct Case
    {
        const char* text;
        int exp;
        bool ok;
        WaveTime t;
    } cases[] = {
        {"2.5us", -12, true, 2500000},
        {"2500 ns", -12, true, 2500000},
        {"2500000", -12, true, 2500000},
        {" 12.5 ", -9, true, 13},
        {"1 NS", -15, true, 1000000},
        {"3 sec", -3, true, 3000},
        {"1e3 ps", -12, true, 1000},
        {"10 s", -15, true, 2147483647},
        {"-5 ns", -9, true, 0},
        {"1.5 ps", -15, true, 1500},
        {"abc", -9, false, 0},
        {"5 parsecs", -9, false, 0},
        {"", -9, false, 0},
        {"1.2.3", -9, false, 0},
        {"ns", -9, false, 0},
    };
    for (const Case& c : cases) {
        WaveTime t = -1;
        EXPECT_EQ(UnitTextToTime(c.text, c.exp, t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(t, c.t) << c.text;
        }
    }
}

TEST(TimeText, ReadsThePointUnderACommaLocale)
{
    // Built before the locale is switched and destroyed on each way out of the test, the skip
    // included.
    SNumericLocaleGuard guard;
    // A machine without such a locale skips the test, since under a point locale it would pass
    // without proving anything.
    if (const std::string why = useCommaDecimalLocale(); !why.empty())
        GTEST_SKIP() << why;
    WaveTime t = 0;
    const bool ok = UnitTextToTime("2.5 ns", -12, t);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t, 2500);
}

// The option in Waveform Options switches every time text at once.
TEST(TimeText, OptionSwitchesTheTimeBoxTabsAndPanes)
{
    DisplayEditor ed(1000, 300);
    ScriptedDisplayUi ui;
    CWaveWindow* w = ed.window();
    w->SetVisibleRange(0, 10000);
    w->MoveTimeLine(2500);
    CWaveRuler* r = ed.impl()->getRuler();
    CString shown;
    r->GetTimeEdit()->GetWindowText(shown);
    EXPECT_EQ(shown, "2.5 us");
    EXPECT_EQ(ed.impl()->getController()->statusText(1), "2.5 us");
    // The dialog script is queued before EditOptions() runs, because that call returns only after
    // the dialog has closed.
    ui.ExpectDialog("Waveform Options", [](CDialogScript& d) {
        EXPECT_TRUE(d.IsChecked(CWaveOptionDialog::IDC_SHOW_TIME_UNITS)) << "on by default";
        d.Click(CWaveOptionDialog::IDC_SHOW_TIME_UNITS);
        d.PressOK();
    });
    CWaveOptionDialog::EditOptions(ed.impl());
    // The time line hasn't moved since "2.5 us" was read, so the new text shows that closing the
    // dialog refreshed what was already on display.
    r->GetTimeEdit()->GetWindowText(shown);
    EXPECT_EQ(shown, "2500");
    EXPECT_EQ(ed.impl()->getController()->statusText(1), "2500");
    EXPECT_EQ(w->AddMarker(1000, false)->GetTabText(), "1000");
    EXPECT_TRUE(ui.Verify());
}
