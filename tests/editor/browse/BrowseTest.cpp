// The signal browser driven as a person would, on real dumps: walking the
// hierarchy, filtering, collecting and adding signals, the port-kind filter
// with a port file beside the dump, and importing a result signal.
#include "../doc/EditorFixture.h"

#include <QDialog>

#include <fstream>

#include "base/DialogWrapper.h"
#include "base/Globals.h"
#include "document/WaveSignalBrowseDlg.h"
#include "editing/WaveNameView.h"
#include "nsim/core/Signal.h"
#include "nsim/store/SdsFile.h"
#include "platform/ui/ListBox.h"
#include "platform/wnd/CmdTarget.h"
#include "resources/BrowseStrings.h"

namespace S = NWave::BrowseStr;
using D = CWaveSignalBrowseDlg;

namespace {

// The tests read both dumps straight from the test data directory. Where a test needs another file
// beside the dump, or a second dump to open, it works on a copy in a TempDir, so nothing is
// written among the test data.
const std::string kCounter = std::string(PW_TEST_DATA) + "/vcd/counter.vcd";
const std::string kAlu = std::string(PW_TEST_DATA) + "/vcd/alu.vcd";

// Binary mode keeps "\n" as one byte on every platform. The stream is a temporary, so the file is
// flushed and closed when the statement ends and can be connected on the next line. An existing
// file is replaced, which the port-kind test uses to swap in a broken port file.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// DoModal returns once the dialog has closed, so the callers queue their script and boxes on
// ScriptedUi first and look at the document afterwards.
void runBrowser(Editor& e)
{
    NWave::CDialogWrapper<CWaveSignalBrowseDlg> dlg(e.impl(), nullptr);
    dlg->DoModal();
}

// Selects the available names given, as a ctrl-click would.
void pick(CDialogScript& d, const std::vector<std::string>& names)
{
    auto* list = static_cast<CListBox*>(d.Dialog().GetDlgItem(D::IDC_AVAILABLE));
    // Index -1 with FALSE clears every row of a multiple-selection list box. Without it the rows
    // of an earlier pick would stay selected and be added too.
    list->SetSel(-1, FALSE);
    for (const std::string& n : names) {
        const std::vector<std::string> items = d.Items(D::IDC_AVAILABLE);
        auto it = std::find(items.begin(), items.end(), n);
        // A fatal assertion returns from this helper alone. The calling script goes on with
        // whatever was selected up to the missing name.
        ASSERT_NE(it, items.end()) << n;
        list->SetSel(static_cast<int>(it - items.begin()), TRUE);
    }
}

using Lines = std::vector<std::string>;

// The control whose widget holds the dialog's focus; 0 for none.
int focusedId(CDialogScript& d)
{
    QWidget* f = d.Dialog().GetDialogWindow()->focusWidget();
    // The focus can sit on a widget inside a control, such as the edit field of a combo box, so a
    // control also matches when it is an ancestor of the focused widget.
    for (CControlWnd* c : d.Dialog().Controls())
        if (f && c->GetWidget() && (c->GetWidget() == f || c->GetWidget()->isAncestorOf(f)))
            return static_cast<int>(c->GetDlgCtrlID());
    return 0;
}

} // namespace

TEST(SignalBrowser, WalksTheHierarchyFiltersAndAddsAfterTheLastSelectedRow)
{
    Editor e(true);
    ScriptedUi ui;
    ASSERT_EQ(e.doc()->connectDataFile(kCounter, 0, 0), 1);
    for (int r = 0; r < 9; ++r)
        e.add("s" + std::to_string(r), r);
    // Rows 3 and 7 are selected among s0 to s8, so the insertion point is after row 7, the last
    // selected one, and not after row 3. Two added names take rows 8 and 9 and push s8 from row 8
    // to row 10.
    e.group()->selectRows({3, 7});

    // The script is only queued here. It runs inside runBrowser, while the dialog is open.
    ui.ExpectDialog(S::kCaption, [](CDialogScript& d) {
        EXPECT_EQ(d.Items(D::IDC_DATA_FILE), Lines{kCounter});
        EXPECT_EQ(d.GetText(D::IDC_DATA_FILE), kCounter);
        EXPECT_EQ(d.GetText(D::IDC_FILTER), "*");
        // No port file beside the dump: the port-kind boxes stay off, all ticked.
        for (int id : {D::IDC_INPUTS, D::IDC_OUTPUTS, D::IDC_INOUTS, D::IDC_NETS}) {
            EXPECT_FALSE(d.IsEnabled(id));
            EXPECT_TRUE(d.IsChecked(id));
        }
        // The root is open, its scope is closed; the root's own names show.
        EXPECT_EQ(d.Items(D::IDC_HIERARCHY), (Lines{"- /", "  + /tb"}));
        EXPECT_TRUE(d.Items(D::IDC_AVAILABLE).empty());
        // Each list button is offered only with something to act on.
        auto buttons = [&d] {
            std::string on;
            for (int id : {D::IDC_ADD_SELECTED, D::IDC_ADD_AVAILABLE, D::IDC_ADD_HIERARCHY, D::IDC_REMOVE,
                           D::IDC_REMOVE_ALL})
                on += d.IsEnabled(id) ? '1' : '0';
            return on;
        };
        EXPECT_EQ(buttons(), "00100");

        d.Select(D::IDC_HIERARCHY, 1);
        EXPECT_EQ(d.Items(D::IDC_AVAILABLE), (Lines{"q<7:0>", "carry", "clk", "rst"}));
        // Add Selected is enabled as soon as names are available, even with none of them picked.
        // Remove is stricter and waits for a picked row, as the "01" further down shows.
        EXPECT_EQ(buttons(), "11100");
        // Double clicks open and close a scope.
        d.DoubleClick(D::IDC_HIERARCHY, 1);
        EXPECT_EQ(d.Items(D::IDC_HIERARCHY), (Lines{"- /", "  - /tb", "      /tb/dut"}));
        d.DoubleClick(D::IDC_HIERARCHY, 1);
        EXPECT_EQ(d.Items(D::IDC_HIERARCHY), (Lines{"- /", "  + /tb"}));
        // The third double click leaves /tb open, and that is what puts /tb/dut at row 2 for the
        // selection that follows.
        d.DoubleClick(D::IDC_HIERARCHY, 1);
        d.Select(D::IDC_HIERARCHY, 2);

        // Enter in the filter only filters.
        d.SetText(D::IDC_FILTER, "c*");
        d.PressOK();
        ASSERT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Items(D::IDC_AVAILABLE), (Lines{"clk", "carry"}));

        d.Click(D::IDC_ADD_SELECTED); // nothing picked
        pick(d, {"carry"});
        d.Click(D::IDC_ADD_SELECTED);
        d.Click(D::IDC_ADD_AVAILABLE); // carry is there already
        // The collected list keeps the order of adding: carry went in first, so Add Available
        // appends just clk behind it, although clk comes first among the available names.
        EXPECT_EQ(d.Items(D::IDC_SELECTED), (Lines{"/tb/dut/carry", "/tb/dut/clk"}));
        EXPECT_EQ(buttons().substr(3), "01") << "nothing picked to remove";
        d.Select(D::IDC_SELECTED, 0);
        EXPECT_EQ(buttons().substr(3), "11");
        d.Click(D::IDC_REMOVE);
        EXPECT_EQ(d.Items(D::IDC_SELECTED), Lines{"/tb/dut/clk"});
        d.SetText(D::IDC_FILTER, "none*");
        d.PressOK();
        EXPECT_EQ(buttons().substr(0, 2), "00") << "the filter left no names";
        // The filter "none*" emptied the available list, so it has to be widened again before a
        // row can be double-clicked. Row 1 is then carry, after clk.
        d.SetText(D::IDC_FILTER, "c*");
        d.PressOK();
        d.DoubleClick(D::IDC_AVAILABLE, 1);
        EXPECT_EQ(d.Items(D::IDC_SELECTED), (Lines{"/tb/dut/clk", "/tb/dut/carry"}));
        // A double click in the collected list removes the row, the reverse of a double click
        // among the available names.
        d.DoubleClick(D::IDC_SELECTED, 0);
        EXPECT_EQ(d.Items(D::IDC_SELECTED), Lines{"/tb/dut/carry"});
        d.Click(D::IDC_REMOVE_ALL);
        EXPECT_TRUE(d.Items(D::IDC_SELECTED).empty());
        EXPECT_EQ(buttons().substr(3), "00");
        d.SetText(D::IDC_FILTER, "*");
        d.PressOK();
        // The names are picked as q<7:0>, then rst, but are added in list order. The scope lists
        // clk, rst, carry, q<7:0>, so rst ends up in row 8 and q<7:0> in row 9.
        pick(d, {"q<7:0>", "rst"});
        d.Click(D::IDC_ADD_SELECTED);
        d.Click(D::IDC_BROWSE_OK);
    });
    // This answers the Add Selected click made with nothing picked. The box comes up while the
    // dialog script runs, so it must be queued before runBrowser.
    ui.ExpectMessageBox(S::kFirstSelect, IDOK);
    runBrowser(e);
    // Stops the test if the dialog or the box did not come up. The row checks below would
    // otherwise fail without showing the cause.
    ASSERT_EQ(ui.Pending(), 0u);
    ASSERT_TRUE(ui.Verify());

    EXPECT_EQ(e.nameAt(7), "s7");
    EXPECT_EQ(e.nameAt(8), "/tb/dut/rst");
    EXPECT_EQ(e.nameAt(9), "/tb/dut/q<7:0>");
    EXPECT_EQ(e.nameAt(10), "s8");
    NSim::CSignal* q = e.group()->rowHead(9)->GetSignal();
    EXPECT_TRUE(q->IsSimResultSignal());
    EXPECT_EQ(q->GetDataName(), kCounter);
    EXPECT_GT(q->EventCount(), 1); // bound to the dump's data
}

TEST(SignalBrowser, AddHierarchyTakesEveryNameBelowTheScopeUpToTheLimit)
{
    Editor e(true);
    ScriptedUi ui;
    ASSERT_EQ(e.doc()->connectDataFile(kAlu, 0, 0), 1);
    ui.ExpectDialog(S::kCaption, [](CDialogScript& d) {
        // The order matters: row 2 exists only after /TOP at row 1 has been opened, and opening
        // row 2 in turn brings u_alu in at row 3.
        d.DoubleClick(D::IDC_HIERARCHY, 1); // open /TOP
        d.DoubleClick(D::IDC_HIERARCHY, 2); // open /TOP/top
        EXPECT_EQ(d.Items(D::IDC_HIERARCHY)[3], "        /TOP/top/u_alu");
        d.Select(D::IDC_HIERARCHY, 3);
        d.Click(D::IDC_ADD_HIERARCHY);
        EXPECT_EQ(d.Items(D::IDC_SELECTED).size(), 9u);
        EXPECT_EQ(d.Items(D::IDC_SELECTED)[0], "/TOP/top/u_alu/W<31:0>");
        d.Select(D::IDC_HIERARCHY, 2);
        d.Click(D::IDC_ADD_HIERARCHY); // the scope's own and u_alu's, no doubles
        // The scope u_alu gave 9 names. Adding its parent meets those 9 again and skips them, so
        // the parent's own 8 make 9 + 8 = 17.
        EXPECT_EQ(d.Items(D::IDC_SELECTED).size(), 17u);
        d.Click(D::IDC_BROWSE_OK);
    });
    runBrowser(e);
    ASSERT_TRUE(ui.Verify());
    // The view was empty, so the 17 names fill rows 0 to 16, and 17 is the first free row.
    EXPECT_EQ(e.group()->findFreeRow(), 17);
    EXPECT_EQ(e.nameAt(16), "/TOP/top/zero");
    // The names column made room for the long names.
    CWaveNameView* names = e.impl()->getNameView();
    CRect client;
    names->GetClientRect(&client);
    EXPECT_GE(client.Width(), names->NamesWidth());

    // 2100 names in one scope: Add Hierarchy stops at 2048 and says so.
    TempDir dir;
    // Each variable has the identifier n<i> and the name s<i>, so a body line such as "0n5" sets
    // s5 to 0. With 2100 names the limit of 2048 is passed by 52.
    std::string vcd = "$timescale 1ns $end\n$scope module big $end\n";
    for (int i = 0; i < 2100; ++i)
        vcd += "$var wire 1 n" + std::to_string(i) + " s" + std::to_string(i) + " $end\n";
    vcd += "$upscope $end\n$enddefinitions $end\n#0\n";
    for (int i = 0; i < 2100; ++i)
        vcd += "0n" + std::to_string(i) + "\n";
    const std::string big = dir.file("big.vcd");
    writeFile(big, vcd);
    ASSERT_EQ(e.doc()->connectDataFile(big, 0, 0), 1);
    ui.ExpectDialog(S::kCaption, [](CDialogScript& d) {
        // No scope is selected first. The button works from the scope that the dialog opens with
        // and still reaches the names of the scope below it.
        d.Click(D::IDC_ADD_HIERARCHY);
        EXPECT_EQ(d.Items(D::IDC_SELECTED).size(), 2048u);
        d.PressCancel();
    });
    ui.ExpectMessageBox("Maximum number of signals reached : 2048\n", IDOK);
    runBrowser(e);
    ASSERT_TRUE(ui.Verify());
}

TEST(SignalBrowser, DataFileChoiceOpenAndClose)
{
    Editor e(true);
    ScriptedUi ui;
    TempDir dir;
    // The copy has its own path and another top scope, /TOP instead of /tb, so the hierarchy shows
    // which of the two files is current.
    const std::string copy = dir.file("second.vcd");
    std::filesystem::copy_file(kAlu, copy);
    ASSERT_EQ(e.doc()->connectDataFile(kCounter, 0, 0), 1);
    ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
        EXPECT_EQ(focusedId(d), D::IDC_HIERARCHY) << "a file to walk: the walk starts at once";
        // The file dialog that this click opens is answered by the ExpectFileDialog queued below,
        // before runBrowser. The opened file joins the list and becomes the current one.
        d.Click(D::IDC_OPEN_FILE);
        EXPECT_EQ(d.Items(D::IDC_DATA_FILE), (Lines{kCounter, copy}));
        EXPECT_EQ(d.GetText(D::IDC_DATA_FILE), copy);
        EXPECT_EQ(d.Items(D::IDC_HIERARCHY), (Lines{"- /", "  + /TOP"}));
        d.Select(D::IDC_DATA_FILE, kCounter);
        EXPECT_EQ(d.Items(D::IDC_HIERARCHY), (Lines{"- /", "  + /tb"}));
        for (int id : {D::IDC_INPUTS, D::IDC_OUTPUTS, D::IDC_INOUTS, D::IDC_NETS})
            EXPECT_FALSE(d.IsEnabled(id));
        // Closes the current file, kCounter. The remaining one takes its place together with its
        // hierarchy, so a second close is possible and empties the dialog.
        d.Click(D::IDC_CLOSE_FILE);
        EXPECT_EQ(d.Items(D::IDC_DATA_FILE), Lines{copy});
        EXPECT_EQ(d.GetText(D::IDC_DATA_FILE), copy);
        EXPECT_EQ(d.Items(D::IDC_HIERARCHY), (Lines{"- /", "  + /TOP"}));
        EXPECT_TRUE(d.IsEnabled(D::IDC_CLOSE_FILE));
        d.Click(D::IDC_CLOSE_FILE);
        EXPECT_FALSE(d.IsEnabled(D::IDC_CLOSE_FILE)) << "no file left to close";
        EXPECT_FALSE(d.IsEnabled(D::IDC_ADD_HIERARCHY)) << "no hierarchy left to add";
        EXPECT_TRUE(d.Items(D::IDC_DATA_FILE).empty());
        EXPECT_TRUE(d.Items(D::IDC_HIERARCHY).empty());
        EXPECT_TRUE(d.Items(D::IDC_AVAILABLE).empty());
        d.Click(D::IDC_ADD_HIERARCHY); // nothing to add from
        d.Click(D::IDC_BROWSE_OK);     // no data: adds nothing and closes
    });
    ui.ExpectFileDialog(copy);
    runBrowser(e);
    ASSERT_TRUE(ui.Verify());
    // Row 0 is still free, so OK without a data file added nothing.
    EXPECT_EQ(e.group()->findFreeRow(), 0);
}

TEST(SignalBrowser, PortKindFilterWithAPortFileBesideTheDump)
{
    Editor e(true);
    ScriptedUi ui;
    TempDir dir;
    const std::string vcd = dir.file("counter.vcd");
    std::filesystem::copy_file(kCounter, vcd);
    // The port file shares the dump's directory and base name. It gives all four names of /tb/dut
    // a direction, which leaves none for the plain nets box.
    writeFile(dir.file("counter.prt"), "PORTFILE 1\ninput /tb/dut/clk /tb/dut/rst\noutput /tb/dut/q<7:0>\n"
                                       "inout /tb/dut/carry\n");
    ASSERT_EQ(e.doc()->connectDataFile(vcd, 0, 0), 1);

    // A case lists the boxes to untick and the names that should remain. Unticking none and
    // unticking all four both show the full list: with all boxes clear the filter does not apply.
    // Nets alone shows nothing, because every name here is a port.
    struct Case
    {
        std::vector<int> cleared;
        Lines shown;
    };
    const std::vector<Case> cases = {
        {{}, {"clk", "rst", "carry", "q<7:0>"}},
        {{D::IDC_INPUTS, D::IDC_OUTPUTS, D::IDC_INOUTS, D::IDC_NETS}, {"clk", "rst", "carry", "q<7:0>"}},
        {{D::IDC_OUTPUTS, D::IDC_INOUTS, D::IDC_NETS}, {"clk", "rst"}},
        {{D::IDC_INPUTS, D::IDC_INOUTS, D::IDC_NETS}, {"q<7:0>"}},
        {{D::IDC_INPUTS, D::IDC_OUTPUTS, D::IDC_NETS}, {"carry"}},
        {{D::IDC_INPUTS, D::IDC_OUTPUTS, D::IDC_INOUTS}, {}},
    };
    ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
        for (int id : {D::IDC_INPUTS, D::IDC_OUTPUTS, D::IDC_INOUTS, D::IDC_NETS})
            EXPECT_TRUE(d.IsEnabled(id));
        d.DoubleClick(D::IDC_HIERARCHY, 1);
        d.Select(D::IDC_HIERARCHY, 2); // /tb/dut
        for (const Case& c : cases) {
            for (int id : {D::IDC_INPUTS, D::IDC_OUTPUTS, D::IDC_INOUTS, D::IDC_NETS}) {
                const bool clear = std::find(c.cleared.begin(), c.cleared.end(), id) != c.cleared.end();
                // The boxes keep their state from the case before, so one is clicked only where it
                // is wrong. Going from all clear to inputs only, the inputs box is unticked and
                // should not be clear (false == false), so it is clicked. The other three are
                // already clear and stay.
                if (d.IsChecked(id) == clear)
                    d.Click(id);
            }
            EXPECT_EQ(d.Items(D::IDC_AVAILABLE), c.shown);
        }
        // Outputs and inouts; their directions come along.
        d.Click(D::IDC_INOUTS);
        d.Click(D::IDC_OUTPUTS);
        // Nets is still ticked from the last case but matches nothing here. So carry and q<7:0>
        // are added, in list order, and land in rows 0 and 1.
        d.Click(D::IDC_ADD_AVAILABLE);
        // At /tb no name is a port: the filter cannot work there.
        d.Select(D::IDC_HIERARCHY, 1);
        EXPECT_EQ(d.Items(D::IDC_AVAILABLE), (Lines{"q<7:0>", "carry", "clk", "rst"}));
        d.Click(D::IDC_BROWSE_OK);
    });
    // Raised inside the script by the step up to /tb. The port file names ports of /tb/dut alone,
    // so the list at /tb is shown unfiltered.
    ui.ExpectMessageBox(S::kNoPortsAtLevel, IDOK);
    runBrowser(e);
    ASSERT_TRUE(ui.Verify());
    EXPECT_EQ(e.nameAt(0), "/tb/dut/carry");
    EXPECT_EQ(e.nameAt(1), "/tb/dut/q<7:0>");
    EXPECT_EQ(e.group()->rowHead(0)->GetSignal()->GetDirection(), NSim::eDirBidir);
    EXPECT_EQ(e.group()->rowHead(1)->GetSignal()->GetDirection(), NSim::eDirOutput);
    EXPECT_EQ(e.impl()->getGlobals()->getBrowseCompareName(), vcd);

    // A broken port file is named, and the list stays as the tree gives it.
    writeFile(dir.file("counter.prt"), "output\n");
    ui.ExpectDialog(S::kCaption, [&](CDialogScript& d) {
        d.Select(D::IDC_HIERARCHY, 2); // /tb stays open from the last time
        d.Click(D::IDC_NETS);
        EXPECT_EQ(d.Items(D::IDC_AVAILABLE), (Lines{"clk", "rst", "carry", "q<7:0>"}));
        d.PressCancel();
    });
    ui.ExpectMessageBox(std::string(S::kNoInputPorts) + dir.file("counter.prt"), IDOK);
    runBrowser(e);
    ASSERT_TRUE(ui.Verify());
}

TEST(SignalBrowser, BrowseSignalsCommandRunsTheDialog)
{
    Editor e(true);
    ScriptedUi ui;
    // Records each Enable call. Comparing with a vector of one true checks both that the command
    // is enabled without a data file and that it was set exactly once.
    struct : CCmdUI
    {
        void Enable(BOOL on) override { enabled.push_back(on != 0); }
        std::vector<bool> enabled;
    } cmd;
    e.manager.onBrowseSignalUpdateUI(&cmd);
    EXPECT_EQ(cmd.enabled, std::vector<bool>{true});
    ui.ExpectDialog(D::IDD, [](CDialogScript& d) {
        EXPECT_TRUE(d.Items(D::IDC_DATA_FILE).empty());
        EXPECT_EQ(focusedId(d), D::IDC_OPEN_FILE) << "no file: start where one is opened";
        d.PressCancel();
    });
    e.manager.onBrowseSignal();
    ASSERT_TRUE(ui.Verify());
}

TEST(ImportAsStimulus, CopiesTheEventsAndLastsToTheEndOfTime)
{
    Editor e(true);
    TempDir dir;
    const std::string vcd = dir.file("short.vcd");
    // Signal a is 0 from time 0, 1 from 100 and 0 again from 500, where the dump ends. Signal b
    // sits in the next row to show that importing a leaves its neighbour alone.
    writeFile(vcd, "$timescale 1ns $end\n$scope module top $end\n$var wire 1 ! a $end\n"
                   "$var wire 4 # b [3:0] $end\n$upscope $end\n$enddefinitions $end\n"
                   "#0\n0!\nb0000 #\n#100\n1!\n#250\nb1010 #\n#500\n0!\n");
    ASSERT_EQ(e.doc()->connectDataFile(vcd, 0, 0), 1);
    e.add("first", 0);
    CWaveSignal* a = e.group()->createSignalInRow("/top/a", 1, 0, vcd);
    ASSERT_TRUE(a);
    e.group()->createSignalInRow("/top/b<3:0>", 2, 0, vcd);
    // The direction is set on the source before the import, so finding it on the new signal below
    // shows that it was carried over.
    a->GetSignal()->SetDirection(NSim::eDirOutput);

    // Row 0 holds a signal that was not taken from a dump. There is nothing to import from it, and
    // the call returns 0.
    EXPECT_EQ(CWaveSignalBrowseDlg::importAsStimulus(e.group()->rowHead(0), e.group(), 0, NSim::kEndOfTime),
              0);
    ASSERT_EQ(CWaveSignalBrowseDlg::importAsStimulus(a, e.group(), 0, NSim::kEndOfTime), 1);
    // Row 1 is read again instead of going on with a: the import puts the new signal in that row,
    // and "/top/a" is no longer found in the group.
    CWaveSignal* made = e.group()->rowHead(1);
    ASSERT_TRUE(made);
    NSim::CSignal* s = made->GetSignal();
    EXPECT_FALSE(s->IsSimResultSignal());
    EXPECT_FALSE(s->IsReadOnly());
    EXPECT_EQ(s->GetName(), "a");
    EXPECT_EQ(s->GetSignalList(), "a");
    EXPECT_EQ(s->GetDirection(), NSim::eDirOutput);
    EXPECT_EQ(e.nameAt(2), "/top/b<3:0>");
    EXPECT_EQ(e.group()->findRowByName("/top/a", false), nullptr);
    // Times 99 and 100 lie on either side of the first change. Those after 500 are past the end of
    // the dump, where the last value has to hold up to the last instant before kEndOfTime.
    for (auto [t, state] : std::vector<std::pair<int, int>>{
             {0, '0'}, {99, '0'}, {100, '1'}, {500, '0'}, {100000, '0'}, {NSim::kEndOfTime - 1, '0'}}) {
        e.group()->SetTime(t);
        EXPECT_EQ(s->GetState(), state) << t;
    }
}
