// A renamed signal keeps its generators: the ones placed on it, the custom
// generators that drive it and the trigger conditions that read it name it
// by its new name, whether it was renamed in the names column or in its
// properties.
#include "GenFixture.h"

#include "document/WaveSignalLabel.h"
#include "editing/WaveNameView.h"
#include "nsim/core/SignalSet.h"
#include "nsim/gen/Expr.h"
#include "nsimui/EditLabel.h"
#include "nsimui/InPlaceEdit.h"

namespace {

struct SPlaced
{
    NSim::CCustomStimGen* customOnA = nullptr;
    NSim::CCustomStimGen* customOnB = nullptr;
    NSim::CTriggerStimGen* trigger = nullptr;
    NSim::CStimGen* clock = nullptr;
};

// A custom generator driving a and b (one copy on each), a trigger on c that
// waits for a and b, and a clock on a signal of its own, d.
SPlaced Place(GenEditor& e, CWaveSignal* a, CWaveSignal* b, CWaveSignal* c, CWaveSignal* d)
{
    SPlaced out;
    NSim::CStimGenSet* set = e.set();
    auto custom = [&](CWaveSignal* on) {
        auto* g = new NSim::CCustomStimGen();
        g->setSignalName(on->GetName());
        g->setSignalNameList(on->GetName());
        g->setSignalList("a b");
        g->setStopTime(500);
        const int id = set->addGenerator(g);
        on->GetSignal()->AddEvent(0, static_cast<NSim::StateCode>(id));
        return g;
    };
    out.customOnA = custom(a);
    out.customOnB = custom(b);
    out.trigger = new NSim::CTriggerStimGen();
    out.trigger->setSignalName("c");
    out.trigger->setTriggerCondition("A*!b + (b = 1)");
    c->GetSignal()->AddEvent(0, static_cast<NSim::StateCode>(set->addGenerator(out.trigger)));
    const int clock = set->addDefaultGenerator(0, NSim::eStimGenClock, "d", "d");
    d->GetSignal()->AddEvent(0, static_cast<NSim::StateCode>(clock));
    out.clock = set->getGenerator(clock);
    return out;
}

} // namespace

TEST(RenameFollow, GeneratorsFollowARenameInTheNamesColumnAndInProperties)
{
    ScriptedGenUi ui;
    GenEditor e;
    CWaveSignal* a = e.add("a");
    CWaveSignal* b = e.add("b");
    CWaveSignal* c = e.add("c");
    CWaveSignal* d = e.add("d");
    const SPlaced g = Place(e, a, b, c, d);

    // In place, in the names column.
    CWaveNameView* names = e.impl()->getNameView();
    ASSERT_NE(names, nullptr);
    const CPoint sp = names->GetScrollPosition();
    names->OnLButtonDblClk(0, CPoint(a->GetLabelPos().x - sp.x + 2, a->GetLabelPos().y - sp.y + 4));
    ASSERT_TRUE(NSim::CEditLabel::IsEditActive());
    NSim::InPlaceEdit::SetText("req");
    NSim::CEditLabel::FinishEdit(13, 0);
    ASSERT_EQ(a->GetName(), "req");
    EXPECT_EQ(g.customOnA->getSignalName(), "req");
    EXPECT_EQ(g.customOnA->getSignalNameList(), "req");
    EXPECT_EQ(g.customOnA->getSignalList(), "req b");
    EXPECT_EQ(g.customOnB->getSignalName(), "b");
    EXPECT_EQ(g.customOnB->getSignalList(), "req b"); // every copy drives the new name
    EXPECT_EQ(g.trigger->getTriggerCondition(), "req*!b + (b = 1)");
    EXPECT_EQ(g.clock->getSignalName(), "d");

    // In the properties dialog, to a bus name: the member list follows.
    e.selectOnly(b);
    ui.ExpectDialog("Signal Properties", [](CDialogScript& s) {
        s.SetText(295, "ack<1:0>");
        s.PressOK();
    });
    e.doc()->applySignalProperties();
    ASSERT_EQ(b->GetName(), "ack<1:0>");
    EXPECT_EQ(g.customOnB->getSignalName(), "ack<1:0>");
    EXPECT_EQ(g.customOnB->getSignalNameList(), "ack<1:0>");
    EXPECT_EQ(g.customOnA->getSignalList(), "req ack<1:0>");
    EXPECT_EQ(g.trigger->getTriggerCondition(), "req*!ack<1:0> + (ack<1:0> = 1)");
    std::string error;
    EXPECT_TRUE(g.trigger->checkCondition(error)) << error;
}

TEST(RenameFollow, OperandsAreRenamedAsTokensNeverInsideOtherNames)
{
    struct
    {
        const char* text;
        const char* from;
        const char* to;
        const char* result; // nullptr: nothing renamed
    } cases[] = {
        {"a*ab + a_b*\"a\"", "a", "q", "q*ab + a_b*q"},
        {"b'01 = a", "b", "c", nullptr},    // a literal's radix letter is no operand
        {"X + x", "x", "y", "X + y"},       // X alone is the unknown literal
        {"en*h'A", "en", "X", "\"X\"*h'A"}, // quoted where bare would read as a literal
        {"p*(q = b'0)", "q", "d'3", "p*(\"d'3\" = b'0)"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const bool renamed = NSim::renameExprOperand(text, c.from, c.to);
        EXPECT_EQ(renamed, c.result != nullptr) << c.text;
        EXPECT_EQ(text, c.result ? c.result : c.text) << c.text;
    }
}

TEST(RenameFollow, ASetNamesItsRenamedMemberAndItsGeneratorsFollow)
{
    ScriptedGenUi ui;
    GenEditor e;
    CWaveSignal* a = e.add("a");
    e.add("b");
    CWaveSignal* outer = e.group()->createSignalSet("outer", "inner c", -1);
    CWaveSignal* inner = e.group()->createSignalSet("inner", "A b", -1); // names compare ignoring case
    e.add("c");
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(outer, nullptr);
    auto* innerSet = static_cast<NSim::SdsSignalSet*>(inner->GetSignal());
    auto* outerSet = static_cast<NSim::SdsSignalSet*>(outer->GetSignal());
    innerSet->CreateSet();
    outerSet->CreateSet();
    ASSERT_EQ(a->GetSignal()->GetParentSet(), innerSet);
    ASSERT_EQ(innerSet->GetParentSet(), outerSet);
    NSim::CStimGenSet* gens = e.set();
    NSim::CStimGen* onInner =
        gens->getGenerator(gens->addDefaultGenerator(0, NSim::eStimGenClock, "inner", "A b"));
    ASSERT_NE(onInner, nullptr);

    CWaveNameView* names = e.impl()->getNameView();
    const CPoint sp = names->GetScrollPosition();
    names->OnLButtonDblClk(0, CPoint(a->GetLabelPos().x - sp.x + 2, a->GetLabelPos().y - sp.y + 4));
    ASSERT_TRUE(NSim::CEditLabel::IsEditActive());
    NSim::InPlaceEdit::SetText("req");
    NSim::CEditLabel::FinishEdit(13, 0);
    ASSERT_EQ(a->GetName(), "req");
    EXPECT_EQ(innerSet->GetMemberNames(), (std::vector<std::string>{"req", "b"}));
    EXPECT_EQ(innerSet->GetSignalList(), "req b");
    EXPECT_TRUE(innerSet->ClaimsName("req"));
    EXPECT_FALSE(innerSet->ClaimsName("a"));
    EXPECT_EQ(onInner->getSignalNameList(), "req b");

    // A set renamed is named anew in its own set.
    e.selectOnly(inner);
    ui.ExpectDialog("Signal Properties", [](CDialogScript& s) {
        s.SetText(295, "bus<1:0>");
        s.PressOK();
    });
    e.doc()->applySignalProperties();
    ASSERT_EQ(inner->GetName(), "bus<1:0>");
    EXPECT_EQ(outerSet->GetMemberNames(), (std::vector<std::string>{"bus<1:0>", "c"}));
    EXPECT_EQ(outerSet->GetSignalList(), "bus<1:0> c");
    EXPECT_EQ(onInner->getSignalName(), "bus<1:0>");
    EXPECT_EQ(onInner->getSignalNameList(), "req b") << "the set's own members did not change";
    EXPECT_TRUE(ui.Verify());
}
