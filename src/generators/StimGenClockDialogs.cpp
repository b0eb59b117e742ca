/*
 * Checks and collects the settings of a plain clock, a compound clock and a pulse generator. The
 * constructors attach number filters to the time fields, DoDataExchange ties controls to members,
 * and OnOK reads the controls before testing them. A failed test shows a message and leaves the
 * dialog open, so a caller that gets IDOK finds members that passed. The compound clock and the
 * pulse share CheckEdgeTimes for their edge lists, while the plain clock compares its two edges
 * itself.
 */
#include "generators/StimGenClockDialogs.h"

#include "nsim/util/StringUtil.h"

#include <vector>

// An empty list passes, so callers that need at least one edge have to test for that themselves,
// as both OnOK methods do before calling.
std::string CheckEdgeTimes(const std::string& list, const char* what)
{
    std::vector<std::string> tokens;
    NSim::getTokenList(list, tokens, ' ');
    long previous = -1;
    for (const std::string& t : tokens) {
        const long v = CStimGenDialog::DecValue(t);
        if (v == 0)
            return std::string(what) + " Edge Times Must be Positive";
        // Equal neighbours pass: "5 5 9" is accepted, while "5 9 7" fails at the 7.
        if (v < previous)
            return std::string(what) + " Edge Times Must be Increasing";
        previous = v;
    }
    return {};
}

// ------------------------------------------------------------------ clock

CStimGenClockDialog::CStimGenClockDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(IDD, accessor, parent)
{
    FilterOnChange(197, firstEdge);
    FilterOnChange(198, secondEdge);
    FilterOnChange(199, period);
    FilterOnChange(201, offset);
    // Read comes first because Relabel looks at the member, which still holds the old state of the
    // check box when the click arrives.
    OnNotification(200, BN_CLICKED, [this] {
        Read();
        Relabel();
    });
}

void CStimGenClockDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 196, signalName);
    DDX_Check(pDX, 200, inverted);
    DDX_Text(pDX, 195, generatorLabel);
    DDX_Text(pDX, 197, firstEdge);
    DDX_Text(pDX, 198, secondEdge);
    DDX_Text(pDX, 199, period);
    DDX_Text(pDX, 201, offset);
}

BOOL CStimGenClockDialog::OnInitDialog()
{
    // Relabel uses the value of inverted set before the dialog opened, so it needs no Read here.
    Relabel();
    Show();
    // The label has a name already; the edges are what one comes to set.
    GotoDlgCtrl(GetDlgItem(197));
    // FALSE tells the dialog manager that the focus was set by hand; TRUE would move it to the
    // default control.
    return FALSE;
}

void CStimGenClockDialog::Relabel()
{
    SetDlgItemText(221, inverted ? "Falling" : "Rising");
    SetDlgItemText(222, inverted ? "Rising" : "Falling");
}

void CStimGenClockDialog::OnOK()
{
    Read();
    const std::string first = inverted ? "Falling" : "Rising";
    const std::string second = inverted ? "Rising" : "Falling";
    std::string fail;
    if (firstEdge.empty())
        fail = "No Time Value Entered for Clock " + first + " Edge";
    else if (secondEdge.empty())
        fail = "No Time Value Entered for Clock " + second + " Edge";
    else if (period.empty())
        fail = "No Time Value Entered for Clock Period";
    else {
        // Edges may touch the period but not each other: 5 and 20 with period 20 pass, 5 and 25
        // fail on the second edge, and 10 and 10 fail the last test. The texts were tested for
        // being empty first, so a blank field gets its own message.
        const long a = Dec(firstEdge), b = Dec(secondEdge), p = Dec(period);
        if (a > p)
            fail = "Clock " + first + " Edge must be <= Clock Period";
        else if (b > p)
            fail = "Clock " + second + " Edge must be <= Clock Period";
        else if (a >= b)
            fail = "Clock " + first + " Edge must be < Clock " + second + " Edge";
    }
    if (!fail.empty()) {
        ErrorBox(fail);
        return;
    }
    // A period that differs from the global cycle time is only reported; the dialog still closes
    // with IDOK.
    if (Dec(period) != GlobalCycleTime())
        InfoBox("Clock Period does not match Global Cycle Time");
    EndDialog(IDOK);
}

// --------------------------------------------------------- compound clock

CStimGenClockCmpdDialog::CStimGenClockCmpdDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(IDD, accessor, parent)
{
    FilterOnChange(203, edgeTimes);
    FilterOnChange(204, period);
    FilterOnChange(205, offset);
}

BOOL CStimGenClockCmpdDialog::OnInitDialog()
{
    Show();
    GotoDlgCtrl(GetDlgItem(203));
    return FALSE;
}

void CStimGenClockCmpdDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 207, generatorLabel);
    DDX_Text(pDX, 202, signalName);
    DDX_Text(pDX, 203, edgeTimes);
    DDX_Check(pDX, 206, inverted);
    DDX_Text(pDX, 204, period);
    DDX_Text(pDX, 205, offset);
}

void CStimGenClockCmpdDialog::OnOK()
{
    Read();
    std::string fail;
    std::vector<std::string> tokens;
    NSim::getTokenList(edgeTimes, tokens, ' ');
    if (tokens.empty())
        fail = "No Time Values Entered for Clock Edges";
    else if (period.empty())
        fail = "No Time Value Entered for Clock Period";
    else
        fail = CheckEdgeTimes(edgeTimes, "Clock");
    if (fail.empty()) {
        // Reached only with a non-empty, ordered list and a period. For "5 10 15" with period 12,
        // the 15 sets the message and ends the loop.
        const long p = Dec(period);
        for (const std::string& t : tokens)
            if (Dec(t) > p) {
                fail = "Clock Edge Time must be <= Clock Period";
                break;
            }
    }
    if (!fail.empty()) {
        ErrorBox(fail);
        return;
    }
    if (Dec(period) != GlobalCycleTime())
        InfoBox("Clock Period does not match Global Cycle Time");
    EndDialog(IDOK);
}

// ------------------------------------------------------------------ pulse

CStimGenPulseDialog::CStimGenPulseDialog(IWaveAccessor* accessor, CWnd* parent)
    : CStimGenDialog(IDD, accessor, parent)
{
    FilterOnChange(167, edgeTimes);
    FilterOnChange(169, offset);
}

BOOL CStimGenPulseDialog::OnInitDialog()
{
    Show();
    GotoDlgCtrl(GetDlgItem(167));
    return FALSE;
}

void CStimGenPulseDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 165, generatorLabel);
    DDX_Text(pDX, 166, signalName);
    DDX_Check(pDX, 164, inverted);
    DDX_Text(pDX, 169, offset);
    DDX_Text(pDX, 167, edgeTimes);
}

void CStimGenPulseDialog::OnOK()
{
    Read();
    std::vector<std::string> tokens;
    NSim::getTokenList(edgeTimes, tokens, ' ');
    // A pulse has no period, so its edges have no upper limit and no comparison with the global
    // cycle time.
    const std::string fail =
        tokens.empty() ? "No Time Values Entered for Pulse Edges" : CheckEdgeTimes(edgeTimes, "Pulse");
    if (!fail.empty()) {
        ErrorBox(fail);
        return;
    }
    EndDialog(IDOK);
}
