// Numbers in files and typed fields read and write with a '.' under a
// locale whose decimal separator is a comma.
#include "EditorFixture.h"

#include "../../support/NonCLocale.h"
#include "display/TimeAxis.h"
#include "nsim/store/ChangeStore.h"
#include "nsim/util/NumberUtil.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

namespace {

enum
{
    IDC_REAL = 1001,
};

class CRealDialog : public CDialog
{
  public:
    CRealDialog() : CDialog(dialogTemplate()) {}
    double value = 2.5;

  protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_REAL, value); }

  private:
    static CDialogTemplate dialogTemplate()
    {
        CDialogTemplate t;
        t.id = 9101;
        t.caption = "Real Value";
        t.cx = 120;
        t.cy = 50;
        t.items = {
            {CtlKind::Edit, IDC_REAL, "", 7, 7, 60, 12, ES_AUTOHSCROLL, DLG_TABSTOP},
            {CtlKind::DefPushButton, IDOK, "OK", 7, 30, 50, 14},
            {CtlKind::PushButton, IDCANCEL, "Cancel", 62, 30, 50, 14},
        };
        return t;
    }
};

} // namespace

TEST(CommaLocale, NumbersKeepTheirDecimalPoint)
{
    SNumericLocaleGuard restore;
    if (const std::string why = useCommaDecimalLocale(); !why.empty())
        GTEST_SKIP() << why;

    // Times as the ruler, the time box and the dialogs show and read them.
    EXPECT_EQ(NWave::TimeToText(2.5), "2.5");
    EXPECT_EQ(NWave::TimeToText(1234567), "1234567");
    NWave::WaveTime t = 0;
    ASSERT_TRUE(NWave::TextToTime("2.5", t));
    EXPECT_EQ(t, 3);
    ASSERT_TRUE(NWave::TextToTime(" +1e3", t));
    EXPECT_EQ(t, 1000);

    // Real values stored from their text and given back as text.
    NSim::CChangeStore store(NSim::EValueKind::Real, 64);
    store.Append(0, "1.5");
    store.Append(10, "-2.25e-3");
    store.Seal();
    ASSERT_EQ(store.Count(), 2u);
    EXPECT_EQ(store.RealAt(0), 1.5);
    EXPECT_EQ(store.RealAt(1), -2.25e-3);
    EXPECT_EQ(NSim::formatReal(0.1, 17), "0.10000000000000001");

    // A typed real in a dialog field: shown with '.', read with '.'.
    ScriptedUi ui;
    CRealDialog dlg;
    ui.ExpectDialog("Real Value", [](CDialogScript& s) {
        EXPECT_EQ(s.GetText(IDC_REAL), "2.5");
        s.SetText(IDC_REAL, "0.125");
        s.PressOK();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.value, 0.125);
    EXPECT_TRUE(ui.Verify());
}

TEST(CommaLocale, RealTextsReadAsTheCLocaleDoes)
{
    struct SCase
    {
        const char* text;
        bool ok;
        double value;
        std::size_t used;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const SCase cases[] = {
        {"2.5", true, 2.5, 3},   {"  -1e2x", true, -100, 6}, {"+.5", true, 0.5, 3},  {"inf", true, inf, 3},
        {"1e400", true, inf, 5}, {"-1e400", true, -inf, 6},  {"1e-400", true, 0, 6}, {"", false, 0, 0},
        {"+-1", false, 0, 0},    {"x1", false, 0, 0},
    };
    for (const SCase& c : cases) {
        double v = 0;
        std::size_t used = 0;
        EXPECT_EQ(NSim::parseReal(c.text, v, &used), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(used, c.used) << c.text;
        }
    }
}
