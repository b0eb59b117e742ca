/*
 * Checks that a dialog bar can hand a control from its template to an edit object, and that
 * commands reach the bar first and then its parent. The template is registered, the bar is created
 * from its number, and only then can the time box be taken over, because the control must already
 * exist. Enter in that box arrives as the hidden default button's command.
 */
#include "ScriptSupport.h"

#include "platform/ui/DialogBar.h"

#include <QLineEdit>
#include <QTest>

namespace {
enum
{
    IDD_BAR = 9102,
    IDC_TIME = 1000,
    IDC_DEFAULT = 149,
    IDC_STRIP = 157
};

CDialogTemplate barTemplate()
{
    return CDialogTemplate{IDD_BAR,
                           "",
                           300,
                           24,
                           {{CtlKind::Edit, IDC_TIME, "", 2, 4, 60, 12, ES_AUTOHSCROLL},
                            {CtlKind::DefPushButton, IDC_DEFAULT, "", 0, 0, 10, 10, 0, DLG_HIDDEN},
                            {CtlKind::Edit, IDC_STRIP, "", 70, 2, 220, 20, 0, DLG_HIDDEN}}};
}

// A bar like the ruler: a time box taken over by its own edit object.
class CTestBar : public CDialogBar
{
  public:
    // Declaring this overload hides the base class's two-argument one, so the test has to name
    // CDialogBar to call that.
    BOOL OnCommand(UINT id) override
    {
        if (id == IDC_DEFAULT) {
            entered.push_back(m_time.GetText());
            return TRUE;
        }
        return CDialogBar::OnCommand(id);
    }
    CEdit m_time;
    std::vector<std::string> entered;
};

struct Parent : CWnd
{
    Parent()
    {
        OnCommandId(4242, [this]() { ++forwarded; });
    }
    int forwarded = 0;
};
} // namespace

TEST(DialogBar, TakenOverControlKeepsItsPlaceAndEnterReachesTheBar)
{
    AfxRegisterDialogTemplate(barTemplate());
    Parent parent;
    ASSERT_TRUE(parent.CreateTopLevel("holder", RECT{0, 0, 600, 80}));
    CTestBar bar;
    ASSERT_TRUE(bar.Create(&parent, IDD_BAR, CBRS_TOP, 0xE800));
    CRect before;
    bar.GetDlgItem(IDC_TIME)->GetWindowRect(&before);
    // The member replaces the template's control under the same id and must keep its rectangle.
    ASSERT_TRUE(bar.m_time.SubclassDlgItem(IDC_TIME, &bar));
    EXPECT_EQ(bar.GetDlgItem(IDC_TIME), &bar.m_time);
    CRect after;
    bar.m_time.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(bar.GetDlgItem(IDC_STRIP)->GetWidget()->isVisibleTo(bar.GetWidget()));

    parent.ShowWindow(SW_SHOW);
    bar.m_time.SetText("1200");
    QTest::keyClick(bar.m_time.LineEdit(), Qt::Key_Return);
    EXPECT_EQ(bar.entered, (std::vector<std::string>{"1200"}));

    // Commands the bar does not handle go to its parent.
    bar.CDialogBar::OnCommand(MAKEWPARAM(4242, BN_CLICKED), 0);
    EXPECT_EQ(parent.forwarded, 1);
}
