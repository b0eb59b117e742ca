// The names column's signal commands, run through its command map as the
// menu would, with the messages they show.
#include "SigOpsFixture.h"

#include "display/WaveWindow.h"
#include "editing/WaveNameView.h"
#include "editing/WaveToolAddSignal.h"
#include "nsim/core/SignalSet.h"
#include "platform/wnd/CmdTarget.h"
#include "resources/SigOpsResources.h"
#include "resources/SigOpsStrings.h"

namespace {

using namespace NWave::SigCmd;

class SignalOps : public ::testing::Test
{
  protected:
    SignalOps() : e(true), view(e.impl()->getNameView()) {}

    // A stimulus signal with events at the given "time:state" pairs.
    CWaveSignal* stim(const std::string& name, int row, std::vector<std::pair<int, char>> events = {{0, '0'}})
    {
        CWaveSignal* p = e.add(name, row);
        for (auto [t, s] : events)
            p->AddEvent(t, static_cast<CWaveSignal::State>(s), false);
        return p;
    }
    CPoint client(CPoint logical)
    {
        const CPoint s = view->GetScrollPosition();
        return CPoint(logical.x - s.x, logical.y - s.y);
    }
    void run(UINT id) { ASSERT_TRUE(view->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)); }
    bool enabled(UINT id)
    {
        struct SProbe : CCmdUI
        {
            using CCmdUI::CCmdUI;
            bool on = true, asked = false;
            void Enable(BOOL b) override
            {
                on = b != FALSE;
                asked = true;
            }
        } probe(id);
        view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.on;
    }

    ScriptedUi ui;
    Editor e;
    CWaveNameView* view;
};

} // namespace

TEST_F(SignalOps, BundleNamesContiguousBitsAsABus)
{
    struct SCase
    {
        std::vector<std::string> names;
        std::string bundle, list;
    } cases[] = {
        {{"a<0>", "a<1>", "a<2>"}, "a<0:2>", "a<0:2>"},
        {{"a<2>", "a<1>", "a<0>"}, "a<2:0>", "a<2:0>"},
        {{"a<0>", "a<2>"}, "a<0>,a<2>", "a<0> a<2>"},
        {{"x", "y"}, "x,y", "x y"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bundle);
        e.group()->clearAll();
        e.group()->refreshRows();
        int row = 0;
        for (const std::string& n : c.names)
            stim(n, row++, {{0, '1'}, {10, '0'}});
        selectOnly(e.group(), c.names);
        run(Bundle);
        EXPECT_EQ(rowNames(e.group()), c.bundle);
        NSim::CSignal* b = e.group()->rowHead(0)->GetSignal();
        EXPECT_EQ(b->GetSignalList(), c.list);
        EXPECT_EQ(b->GetBitWidth(), c.names.size());
        EXPECT_EQ(eventsOf(b),
                  "0:" + std::string(c.names.size(), '1') + " 10:" + std::string(c.names.size(), '0'));
    }
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, BundleRefusalsChangeNothing)
{
    stim("a", 0);
    ui.ExpectMessageBox(NWave::SigStr::kBundleTwo, IDOK);
    selectOnly(e.group(), {"a"});
    run(Bundle);
    e.add("en", 1, CWaveGroup::KindEditable | CWaveGroup::KindEnumerated);
    selectOnly(e.group(), {"a", "en"});
    ui.ExpectMessageBox(NWave::SigStr::kBundleEnum, IDOK);
    run(Bundle);
    stim("b", 2)->GetSignal()->SetDirection(1);
    selectOnly(e.group(), {"a", "b"});
    ui.ExpectMessageBox("\"b\" has different signal direction than other signals.\n Continue with operation?",
                        IDCANCEL);
    run(Bundle);
    EXPECT_EQ(rowNames(e.group()), "a en b");
    EXPECT_EQ(ui.MessageBoxes()[0].type & 0xF0, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, UnbundleSpreadsTheBitsOverItsMembers)
{
    CWaveSignal* bus = e.add("b<2:0>", 0);
    bus->AddEvent(0, std::string("101"), false);
    bus->AddEvent(20, std::string("011"), false);
    stim("after", 1);
    selectOnly(e.group(), {"b<2:0>"});
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "b<2> b<1> b<0> after");
    EXPECT_EQ(eventsOf(e.group()->rowHead(0)->GetSignal()), "0:1 20:0");
    EXPECT_EQ(eventsOf(e.group()->rowHead(1)->GetSignal()), "0:0 20:1");
    EXPECT_EQ(eventsOf(e.group()->rowHead(2)->GetSignal()), "0:1");

    // Bundled again and split again: the same signals come back.
    selectOnly(e.group(), {"b<2>", "b<1>", "b<0>"});
    run(Bundle);
    EXPECT_EQ(rowNames(e.group()), "b<2:0> after");
    selectOnly(e.group(), {"b<2:0>"});
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "b<2> b<1> b<0> after");

    ui.ExpectMessageBox("\"after\" is not a bus", IDOK);
    selectOnly(e.group(), {"after"});
    run(Unbundle);
    e.group()->deselectAll();
    ui.ExpectMessageBox(NWave::SigStr::kUnbundleSelect, IDOK);
    run(Unbundle);
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, UnbundleABundleOfPlainSignals)
{
    stim("x", 0, {{0, '1'}});
    stim("y", 1, {{0, '0'}});
    selectOnly(e.group(), {"x", "y"});
    run(Bundle);
    selectOnly(e.group(), {"x,y"});
    run(Unbundle);
    EXPECT_EQ(rowNames(e.group()), "x y");
    EXPECT_EQ(eventsOf(e.group()->rowHead(0)->GetSignal()), "0:1");
    EXPECT_EQ(eventsOf(e.group()->rowHead(1)->GetSignal()), "0:0");
}

TEST_F(SignalOps, GroupTwiceAndUngroup)
{
    stim("a", 0);
    stim("b", 1);
    stim("c", 2);
    selectOnly(e.group(), {"a", "b"});
    EXPECT_TRUE(enabled(NWave::SigCmd::Group));
    run(NWave::SigCmd::Group);
    EXPECT_EQ(rowNames(e.group()), "Group_0 a b c");
    selectOnly(e.group(), {"c"});
    run(NWave::SigCmd::Group);
    EXPECT_EQ(rowNames(e.group()), "Group_0 a b Group_1 c");
    selectOnly(e.group(), {"a"});
    EXPECT_FALSE(enabled(NWave::SigCmd::Group)) << "a member of a set";
    selectOnly(e.group(), {"Group_0"});
    run(Ungroup);
    EXPECT_EQ(rowNames(e.group()), "a b Group_1 c");
    EXPECT_EQ(e.group()->FindSignal("a")->GetParentSet(), nullptr);
    e.group()->deselectAll();
    ui.ExpectMessageBox(NWave::SigStr::kGroupSelect, IDOK);
    run(NWave::SigCmd::Group);
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, ShiftUpAndDoubleClickOnAGap)
{
    stim("a", 0);
    stim("b", 2);
    stim("c", 4);
    e.group()->refreshRows();
    selectOnly(e.group(), {"b"});
    EXPECT_TRUE(enabled(ShiftUp));
    run(ShiftUp);
    EXPECT_EQ(rowNames(e.group()), "a b - c");
    EXPECT_FALSE(enabled(ShiftUp)) << "the row above holds a";
    // A double click on the empty row removes it.
    CWaveSignal* c = e.group()->rowHead(3);
    int top = 0, bottom = 0;
    c->GetBand(top, bottom);
    view->OnLButtonDblClk(0, client(CPoint(20, top - 10)));
    EXPECT_EQ(rowNames(e.group()), "a b c");
}

TEST_F(SignalOps, PropertiesNeedASelectionAndTakeSeveralSignals)
{
    ui.ExpectMessageBox(NWave::SigStr::kPropertiesSelect, IDOK);
    run(Properties);
    CWaveSignal* a = stim("a", 0);
    CWaveSignal* b = stim("b", 1);
    b->GetSignal()->SetReadOnly(true);
    selectOnly(e.group(), {"a", "b"});
    ui.ExpectDialog("Signal Properties", [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(295), "");
        EXPECT_EQ(d.GetText(263), "a b");
        EXPECT_EQ(d.GetText(297), "Selected Signals:");
        d.Click(178); // hex
        d.Select(273, "Output");
        d.PressOK();
    });
    run(Properties);
    EXPECT_EQ(a->GetSignal()->GetRadix(), 2);
    EXPECT_EQ(b->GetSignal()->GetRadix(), 2);
    EXPECT_EQ(a->GetSignal()->GetDirection(), 1);
    EXPECT_EQ(b->GetSignal()->GetDirection(), 0) << "a read-only signal keeps its direction";
    EXPECT_TRUE(b->GetSignal()->IsReadOnly()) << "mixed read-only flags stay as they were";
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, SignalMenuOnARightClick)
{
    CWaveSignal* a = stim("a", 0);
    stim("b", 1);
    e.group()->refreshRows();
    ui.ExpectPopupMenu(0);
    view->OnRButtonDown(0, client(CPoint(a->GetLabelPos().x + 2, a->GetLabelTop() + 4)));
    EXPECT_TRUE(a->IsSelected());
    ASSERT_EQ(ui.PopupMenus().size(), 1u);
    std::vector<std::string> items;
    for (const auto& i : ui.PopupMenus()[0].items)
        items.push_back(i.text);
    EXPECT_EQ(items,
              (std::vector<std::string>{"Properties...", "Bundle", "Unbundle", "Group\tCtrl+G", "Ungroup",
                                        "Shift Signals Up", "Add Stimulator", "Delete Selected"}));
    EXPECT_TRUE(ui.Verify());
}

TEST_F(SignalOps, AddSignalToolClickOpensTheDialogAtThatRow)
{
    stim("a", 0);
    stim("b", 1);
    e.group()->refreshRows();
    CWaveWindow* w = e.impl()->getWaveWindow();
    w->SetTool(CWaveWindow::ToolAddSignal);
    ASSERT_NE(dynamic_cast<CWaveToolAddSignal*>(w->GetCurrentTool()), nullptr);
    ui.ExpectDialog("Add Stimulus Signal ", [](CDialogScript& d) {
        d.SetText(111, "new");
        d.PressOK();
    });
    CWaveSignal* b = e.group()->rowHead(1);
    view->OnLButtonDown(MK_LBUTTON, client(CPoint(20, b->GetLabelTop() + 2)));
    view->OnLButtonUp(0, client(CPoint(20, b->GetLabelTop() + 2)));
    EXPECT_EQ(rowNames(e.group()), "a new b");
    EXPECT_TRUE(e.group()->rowHead(1)->IsSelected());
    EXPECT_TRUE(ui.Verify());
}
