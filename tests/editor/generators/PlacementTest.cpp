// Generator commands through the facade: where a generator starts, what it
// asks and refuses, how it is placed and edited, and that it survives a
// save and reopen.
#include "GenFixture.h"

#include "display/WaveTimeLine.h"

#include <filesystem>
#include <unistd.h>

#include "generators/StimGenCustomDialog.h"

namespace {

using NSim::isGeneratorId;

// Runs the generator commands of the wave manager on a real editor and checks what they leave on
// the signals. Each test first queues the dialogs and message boxes it expects in a ScriptedGenUi,
// then calls the command, whose dialog runs the queued callback. The commands act on the selected
// signal, which is why most signals are added with true as the last argument. A placed generator
// shows up as a signal state that is itself the generator's id, so the tests read the state at a
// time and look that id up in the editor's generator set.
TEST(GeneratorPlacement, RefusalsNeedASelectedWritableSignalAndNoClockOnABus)
{
    GenEditor ed;
    CWaveSignal* bus = ed.add("d<3:0>");
    ScriptedGenUi ui;
    ui.ExpectMessageBox("Select signal name or drag generator onto signal.", IDOK);
    // The bus was added without being selected, so the command finds no target and ends at the
    // message.
    ed.manager.onGeneratorsClock();
    ed.selectOnly(bus);
    ui.ExpectMessageBox("Clock or Pulse generators cannot be placed on busses\n", IDOK);
    ed.manager.onGeneratorsClock();
    ui.ExpectMessageBox("Clock or Pulse generators cannot be placed on busses\n", IDOK);
    ed.manager.onGeneratorsPulse();
    // Three refusals so far, and none of them may leave a generator behind in the set.
    EXPECT_EQ(ed.set()->size(), 0u);
    ui.ExpectDialog("Range Generator", [](CDialogScript& d) { d.PressOK(); });
    ed.manager.onGeneratorsRange();
    EXPECT_TRUE(isGeneratorId(ed.stateAt(bus, 0))) << "a range on the bus is fine";
    // The bus already carries the range at 0, yet neither the overwrite question nor a dialog is
    // queued: the read-only refusal has to come before both.
    bus->GetSignal()->SetReadOnly(true);
    ui.ExpectMessageBox("\"d<3:0>\" is a read-only signal. Use edit properties to make signal editable\n",
                        IDOK);
    ed.manager.onGeneratorsBinCount();
    // The one generator is the range placed before the signal became read-only.
    EXPECT_EQ(ed.set()->size(), 1u);
}

TEST(GeneratorPlacement, ClockPlacedWithItsFieldsAndCancelLeavesNoGenerator)
{
    GenEditor ed;
    CWaveSignal* clk = ed.add("clk", true);
    ScriptedGenUi ui;
    ui.ExpectDialog("Clock Generator", [](CDialogScript& d) {
        // The target signal is shown in a disabled field, so the user sees it but cannot redirect
        // the clock to another signal from here.
        EXPECT_EQ(d.GetText(196), "clk");
        EXPECT_FALSE(d.IsEnabled(196));
        EXPECT_EQ(d.GetText(199), "100") << "the global cycle time";
        d.SetText(195, "sysclk");
        // With a cycle of 100, the 30 typed here comes back below as the trailing edge, and the
        // text of field 195 as the generator's name.
        d.SetText(198, "30");
        d.PressOK();
    });
    ed.manager.onGeneratorsClock();
    const int id = ed.stateAt(clk, 0);
    ASSERT_TRUE(isGeneratorId(id));
    // The state read at time 0 serves directly as the key into the generator set.
    auto* g = dynamic_cast<NSim::CClockStimGen*>(ed.set()->getGenerator(id));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getGeneratorName(), "sysclk");
    EXPECT_EQ(g->getClockTrailingEdge(), 30);
    EXPECT_TRUE(g->getGeneratorExpand()) << "clocks start expanded";
    EXPECT_TRUE(ed.hostDoc.IsModified());

    // A second clock asks before overwriting, and its cancelled dialog
    // leaves the old events and no new generator behind.
    ui.ExpectMessageBox("OK to overwrite existing signal events ?", IDNO);
    // After No the command must stop: no dialog is queued for this call, and the first clock's id
    // stays at 0.
    ed.manager.onGeneratorsClock();
    EXPECT_EQ(ed.stateAt(clk, 0), id);
    // Counted before the accepted overwrite, so that the cancel below can be compared with the
    // untouched signal.
    const int events = clk->GetSignal()->EventCount(-1, -1);
    // Yes alone must not delete anything. The old events may go only once the dialog ends with OK,
    // and here it ends with Cancel.
    ui.ExpectMessageBox("OK to overwrite existing signal events ?", IDYES);
    ui.ExpectDialog("Clock Generator", [](CDialogScript& d) { d.PressCancel(); });
    ed.manager.onGeneratorsClock();
    EXPECT_EQ(ed.set()->size(), 1u);
    EXPECT_EQ(ed.stateAt(clk, 0), id) << "the first clock stays in place";
    EXPECT_EQ(clk->GetSignal()->EventCount(-1, -1), events);
    // Events that start later are not asked about: a cancel keeps them too.
    CWaveSignal* en = ed.add("en", true);
    // The first event lies at 20, so time 0 is free and no question is queued. After the cancel,
    // 30 still reads the '1' that starts at 20, and 60 the '0' that starts at 50.
    en->AddEvent(20, static_cast<CWaveSignal::State>('1'), false);
    en->AddEvent(50, static_cast<CWaveSignal::State>('0'), false);
    ui.ExpectDialog("Clock Generator", [](CDialogScript& d) { d.PressCancel(); });
    ed.manager.onGeneratorsClock();
    EXPECT_EQ(ed.stateAt(en, 30), '1');
    EXPECT_EQ(ed.stateAt(en, 60), '0');
    // The type value packs buttons and icon together, and the mask keeps the icon bits. Box 0 is
    // the first overwrite question.
    EXPECT_EQ(ui.MessageBoxes().at(0).type & MB_ICONMASK, MB_ICONQUESTION);
}

TEST(GeneratorPlacement, StartTimeRules)
{
    GenEditor ed;
    ScriptedGenUi ui;
    // Several events: a vector generator starts at the last one, asking nothing.
    CWaveSignal* a = ed.add("a<3:0>", true);
    a->AddEvent(0, std::string("0000"), false);
    a->AddEvent(40, std::string("0001"), false);
    a->AddEvent(70, std::string("0010"), false);
    ui.ExpectDialog("Random Generator", [](CDialogScript& d) { d.PressOK(); });
    // The events lie at 0, 40 and 70, so the generator starts at 70 and time 69 still shows the
    // vector drawn at 40.
    ed.manager.onGeneratorsRandom();
    EXPECT_TRUE(isGeneratorId(ed.stateAt(a, 70)));
    EXPECT_FALSE(isGeneratorId(ed.stateAt(a, 69)));
    EXPECT_EQ(ed.window()->GetMainTimeLine()->GetTime(), 70) << "the window goes to the start";

    // A last event at 1 starts the generator at 0.
    CWaveSignal* b = ed.add("b<3:0>", true);
    b->AddEvent(0, std::string("0000"), false);
    b->AddEvent(1, std::string("0001"), false);
    ui.ExpectDialog("One Hot Generator", [](CDialogScript& d) { d.PressOK(); });
    // The last event is at 1, not 0, and still the region begins at 0, with no overwrite question
    // queued for the events it covers.
    ed.manager.onGeneratorsOneHot();
    EXPECT_TRUE(isGeneratorId(ed.stateAt(b, 0)));

    // One generator at 0: a new one replaces it after the question.
    const int old = ed.stateAt(b, 0);
    ASSERT_EQ(b->GetSignal()->EventCount(-1, -1), 2) << "region and its end";
    // No question is queued here. The region's end counts as a second event, so the several-events
    // rule applies: the new generator goes to that last event and the id at 0 stays the old one.
    ui.ExpectDialog("Zero Hot Generator", [](CDialogScript& d) { d.PressOK(); });
    ed.manager.onGeneratorsZeroHot();
    EXPECT_EQ(ed.stateAt(b, 0), old) << "more than one event: appended at the last one";
}

TEST(GeneratorPlacement, PulseOnAPulseEditsTheExistingOne)
{
    GenEditor ed;
    CWaveSignal* p = ed.add("strobe", true);
    ScriptedGenUi ui;
    ui.ExpectDialog("Pulse Generator", [](CDialogScript& d) {
        d.SetText(167, "10 30");
        d.PressOK();
    });
    ed.manager.onGeneratorsPulse();
    const int id = ed.stateAt(p, 0);
    ASSERT_TRUE(isGeneratorId(id));
    // Unlike the one hot region above with its two events, a pulse has no end event. Its single
    // event at 0 is what lets the next pulse command find it.
    ASSERT_EQ(p->GetSignal()->EventCount(-1, -1), 1) << "a pulse runs to the end of time";
    // The second pulse command goes straight to the dialog, without the overwrite question a
    // second clock gets, and the dialog opens with the edges of the placed pulse.
    ui.ExpectDialog("Pulse Generator", [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(167), "10 30");
        d.PressCancel();
    });
    ed.manager.onGeneratorsPulse();
    // Editing must neither add a generator nor give the existing one a new id, since the signal's
    // event refers to it by that id.
    EXPECT_EQ(ed.set()->size(), 1u);
    EXPECT_EQ(ed.stateAt(p, 0), id);
}

TEST(GeneratorPlacement, EditingARegionByDoubleClickAndTheReadOnlyWarning)
{
    GenEditor ed;
    CWaveSignal* d4 = ed.add("d<3:0>", true);
    ScriptedGenUi ui;
    ui.ExpectDialog("Binary Counter Generator", [](CDialogScript& d) {
        d.SetText(424, "10");
        d.PressOK();
    });
    ed.manager.onGeneratorsBinCount();
    const int id = ed.stateAt(d4, 0);
    auto* g = dynamic_cast<NSim::CBinaryCounterStimGen*>(ed.set()->getGenerator(id));
    ASSERT_TRUE(g);
    // Four bits give 16 counts, and at 10 each one pass lasts 16 * 10 = 160.
    EXPECT_EQ(g->getDuration(), 160);

    // The canvas is laid out before the row's band and the x of a time are asked for, as both are
    // positions on it.
    ed.window()->LayoutCanvas(0, 400, false);
    int top = 0, bottom = 0;
    d4->GetBand(top, bottom);
    // The point is the middle of the row's band, moved by the scroll offset into window
    // coordinates. Time 50 falls inside the region, which runs from 0 to 160.
    const CPoint at(ed.window()->TimeToX(50), (top + bottom) / 2 - ed.window()->GetScrollPosition().y);
    ui.ExpectDialog("Binary Counter Generator", [](CDialogScript& d) {
        EXPECT_EQ(d.GetText(424), "10");
        d.SetText(425, "2");
        d.PressOK();
    });
    ed.window()->OnLButtonDblClk(0, at);
    // The edit changes the generator object in place, so the pointer g taken before it can still
    // be read here.
    EXPECT_EQ(g->getRepeatCount(), 2);
    // Cancel closes it for good: the double click opens one dialog, not a second one after it.
    ui.ExpectDialog("Binary Counter Generator", [](CDialogScript& d) {
        d.SetText(425, "7");
        d.PressCancel();
    });
    ed.window()->OnLButtonDblClk(0, at);
    EXPECT_TRUE(ui.Verify());
    EXPECT_EQ(g->getRepeatCount(), 2);
    // The signal is first positioned at 0, and the step to the next event then gives the end of
    // the region: two repeats of 160 make 320.
    d4->GetSignal()->SetTime(0);
    EXPECT_EQ(d4->GetSignal()->SetNextEvent(1), 320) << "the region grew with the duration";

    // A read-only signal still gets the dialog. The warning comes after OK, the call returns false
    // and the repeat count stays at 2 although 5 was typed.
    d4->GetSignal()->SetReadOnly(true);
    ui.ExpectDialog("Binary Counter Generator", [](CDialogScript& d) {
        d.SetText(425, "5");
        d.PressOK();
    });
    ui.ExpectMessageBox("Warning - Changes for Read Only Signals will not be Saved.", IDOK);
    EXPECT_FALSE(ed.doc()->EditGeneratorAt(d4, 10));
    EXPECT_EQ(g->getRepeatCount(), 2);
    EXPECT_EQ(ui.MessageBoxes().back().type & MB_ICONMASK, MB_ICONWARNING);
}

// Show vectors flips the flag of the generator under the marked region, its
// check mark follows it, and the mark is dropped.
TEST(GeneratorPlacement, ShowVectorsTogglesTheMarkedGenerator)
{
    GenEditor ed;
    CWaveSignal* d4 = ed.add("d<3:0>", true);
    ScriptedGenUi ui;
    ui.ExpectDialog("Binary Counter Generator", [](CDialogScript& d) { d.PressOK(); });
    ed.manager.onGeneratorsBinCount();
    NSim::CStimGen* g = ed.set()->getGenerator(ed.stateAt(d4, 0));
    ASSERT_TRUE(g);
    // The counter starts collapsed, unlike a clock, so the first toggle below has to expand it.
    ASSERT_FALSE(g->getGeneratorExpand());

    ed.window()->LayoutCanvas(0, 400, false);
    int top = 0, bottom = 0;
    d4->GetBand(top, bottom);
    const CPoint at(ed.window()->TimeToX(50), (top + bottom) / 2 - ed.window()->GetScrollPosition().y);
    // Asks the window for the command's state through a fresh CCmdUI each time, so nothing carries
    // over from the previous query. The pair is enabled, then check mark.
    const auto state = [&ed] {
        CCmdUI ui(CWaveWindow::ID_SHOW_VECTORS);
        ed.window()->UpdateCommand(&ui);
        return std::make_pair(ui.m_enabled, ui.m_check);
    };
    EXPECT_FALSE(state().first) << "nothing marked";
    // The loop value is the flag expected after the command. In the first round the check mark is
    // 0 and the flag becomes true; in the second the check mark is 1 and the flag goes back to
    // false.
    for (const bool expanded : {true, false}) {
        // Press and release at the same point mark the region. This is repeated in each round
        // because the command drops the mark.
        ed.window()->OnLButtonDown(0, at);
        ed.window()->OnLButtonUp(0, at);
        EXPECT_EQ(state(), std::make_pair(true, expanded ? 0 : 1));
        ed.window()->ExecuteCommand(CWaveWindow::ID_SHOW_VECTORS);
        EXPECT_EQ(g->getGeneratorExpand(), expanded);
        EXPECT_FALSE(state().first) << "the mark is dropped";
    }
}

TEST(GeneratorPlacement, CustomCopiesOnEveryListedSignalShareTheirCode)
{
    GenEditor ed;
    CWaveSignal* a = ed.add("a");
    CWaveSignal* b = ed.add("b");
    a->Select(true);
    b->Select(true);
    ScriptedGenUi ui;
    // These two members are static and outlive a dialog, so a value left by an earlier test in the
    // same process could otherwise show up in this one.
    CStimGenCustomDialog::s_importFile.clear();
    CStimGenCustomDialog::s_initFile.clear();
    ui.ExpectDialog("Custom Generator", [](CDialogScript& d) {
        // The list holds the selected signals in row order, with a space after each name, the last
        // one included.
        EXPECT_EQ(d.GetText(353), "a b ");
        d.SetText(346, "walk");
        d.SetText(126, "drive a 1 0\ndrive b 1 1");
        d.PressOK();
    });
    ed.manager.onGeneratorsCustom();
    const int ida = ed.stateAt(a, 0), idb = ed.stateAt(b, 0);
    ASSERT_TRUE(isGeneratorId(ida));
    ASSERT_TRUE(isGeneratorId(idb));
    EXPECT_NE(ida, idb);
    EXPECT_EQ(ed.set()->size(), 2u) << "two copies, the original is not kept";
    auto* ga = dynamic_cast<NSim::CCustomStimGen*>(ed.set()->getGenerator(ida));
    auto* gb = dynamic_cast<NSim::CCustomStimGen*>(ed.set()->getGenerator(idb));
    ASSERT_TRUE(ga && gb);
    EXPECT_EQ(ga->getSignalName(), "a");
    EXPECT_EQ(gb->getSignalName(), "b");
    // The ids differ but the code index is the same: the text is stored once in the set and both
    // copies point to it.
    EXPECT_EQ(ga->getTCLSourceCodeIndex(), gb->getTCLSourceCodeIndex());

    ui.ExpectDialog("Custom Generator", [](CDialogScript& d) {
        // The script was entered with a bare line feed, and the edit field gives it back with
        // carriage return and line feed. That form is also what the set holds after OK.
        EXPECT_EQ(d.GetText(126), "drive a 1 0\r\ndrive b 1 1");
        d.SetText(346, "walk2");
        d.SetText(350, "50");
        d.PressOK();
    });
    // The edit is made through the copy on a, and the copy on b has to take over the new name and
    // cycle time as well.
    EXPECT_TRUE(ed.doc()->EditGeneratorAt(a, 0));
    EXPECT_EQ(gb->getGeneratorName(), "walk2") << "the copy on b follows";
    EXPECT_EQ(gb->getCycleTime(), 50);
    EXPECT_EQ(ga->getTCLSourceCodeIndex(), gb->getTCLSourceCodeIndex());
    EXPECT_EQ(ed.set()->getTCLCodeString(gb->getTCLSourceCodeIndex()), "drive a 1 0\r\ndrive b 1 1");
}

TEST(GeneratorPlacement, EveryCommandPlacesItsTypeAndItSurvivesSaveAndReopen)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const std::string dir = std::string(PW_BINARY_DIR) + "/test-gen-save-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/all.toc";
    // The order is that of the generator type numbers. The command table below must keep the same
    // order, since one loop index picks from both and is compared with the type read back from the
    // file.
    const char* captions[] = {
        "Clock Generator",        "Compound Clock Generator", "Pulse Generator",
        "Range Generator",        "Fixed Value Generator",    "Random Generator",
        "One Hot Generator",      "Zero Hot Generator",       "Johnson Counter Generator",
        "Gray Counter Generator", "Binary Counter Generator", "Trigger Generator",
        "Custom Generator"};
    std::vector<int> ids;
    {
        // This editor lives only in the inner block, so it is gone before the file is opened and
        // the second editor has nothing but the file to draw on.
        GenEditor ed;
        ScriptedGenUi ui;
        for (int type = 0; type < 13; ++type) {
            // Types 0 to 2 get a one-bit signal, because clocks and pulses are refused on a bus.
            // The others get a four-bit one.
            CWaveSignal* p =
                ed.add(type <= 2 ? "s" + std::to_string(type) : "v" + std::to_string(type) + "<3:0>", true);
            ui.ExpectDialog(captions[type], [type](CDialogScript& d) {
                if (type == 12)
                    d.SetText(126, "drive v12<3:0> 5");
                d.PressOK();
            });
            using Command = void (NWave::CWaveManager::*)();
            static const Command commands[] = {
                &NWave::CWaveManager::onGeneratorsClock,    &NWave::CWaveManager::onGeneratorsCompoundClock,
                &NWave::CWaveManager::onGeneratorsPulse,    &NWave::CWaveManager::onGeneratorsRange,
                &NWave::CWaveManager::onGeneratorsFixed,    &NWave::CWaveManager::onGeneratorsRandom,
                &NWave::CWaveManager::onGeneratorsOneHot,   &NWave::CWaveManager::onGeneratorsZeroHot,
                &NWave::CWaveManager::onGeneratorsJohnson,  &NWave::CWaveManager::onGeneratorsGrayCount,
                &NWave::CWaveManager::onGeneratorsBinCount, &NWave::CWaveManager::onGeneratorsTrigger,
                &NWave::CWaveManager::onGeneratorsCustom};
            (ed.manager.*commands[type])();
            ids.push_back(ed.stateAt(p, 0));
        }
        ASSERT_TRUE(ed.doc()->writeToc(path));
    }
    GenEditor ed;
    ASSERT_TRUE(ed.doc()->open(path));
    for (int type = 0; type < 13; ++type) {
        // The signals were added in type order, so after reopening the row number equals the type
        // number.
        CWaveSignal* p = ed.group()->rowHead(type);
        ASSERT_TRUE(p) << type;
        NSim::CStimGen* g = ed.set()->getGenerator(ed.stateAt(p, 0));
        ASSERT_TRUE(g) << type;
        EXPECT_EQ(g->getGeneratorType(), type);
        // The ids must come back unchanged, because the events on the signals name their generator
        // by id.
        EXPECT_EQ(g->getId(), ids[static_cast<std::size_t>(type)]);
    }
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

TEST(GeneratorPlacement, UndoTakesAPlacementBackInOneStep)
{
    GenEditor ed;
    CWaveSignal* s = ed.add("s", true);
    s->AddEvent(0, static_cast<CWaveSignal::State>('1'), false);
    s->AddEvent(30, static_cast<CWaveSignal::State>('0'), false);
    ScriptedGenUi ui;
    // The first event lies at 0, where the clock is to start, so here the overwrite is asked
    // about.
    ui.ExpectMessageBox("OK to overwrite existing signal events ?", IDYES);
    ui.ExpectDialog("Clock Generator", [](CDialogScript& d) { d.PressOK(); });
    ed.manager.onGeneratorsClock();
    ASSERT_TRUE(NSim::isGeneratorId(ed.stateAt(s, 0)));
    // The overwrite removed two events and added a clock, yet a single undo has to reverse both.
    ed.manager.onEditUndo();
    EXPECT_EQ(ed.stateAt(s, 0), '1') << "the old events come back with the clock gone";
    EXPECT_EQ(ed.stateAt(s, 30), '0');
    EXPECT_EQ(s->GetSignal()->EventCount(-1, -1), 2);
    ed.manager.onEditRedo();
    EXPECT_TRUE(NSim::isGeneratorId(ed.stateAt(s, 0)));
}

} // namespace
