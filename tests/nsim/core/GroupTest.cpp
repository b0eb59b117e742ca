// The group: look-ups, sets, ownership, time, expressions, replay stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "nsim/core/Group.h"
#include "nsim/core/Replay.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/SimVars.h"

using namespace NSim;

TEST(Group, FindExactBeforeIgnoringCase)
{
    // Two names that differ only in case share the group. An exact match wins over row order, and
    // the case-insensitive fallback takes the earlier row, so "Clk" finds clk on row 0. Passing
    // true as the second argument switches that fallback off.
    CSdsGroup g;
    CSignal* lower = g.AddSignalInRow("clk", CSignal::eKindEditable, 0, "-d");
    CSignal* upper = g.AddSignalInRow("CLK", CSignal::eKindEditable, 1, "-d");
    EXPECT_EQ(g.FindSignal("CLK"), upper);
    EXPECT_EQ(g.FindSignal("clk"), lower);
    EXPECT_EQ(g.FindSignal("Clk"), lower);
    EXPECT_EQ(g.FindSignal("Clk", true), nullptr);
    lower->SetSignalList("top_clk");
    // The list text is matched ignoring case too. upper was given no list of its own and is still
    // found by its name.
    EXPECT_EQ(g.FindSignalList("TOP_CLK"), lower);
    EXPECT_EQ(g.FindSignalList("CLK"), upper);
    upper->Select(true);
    EXPECT_EQ(g.GetSelectCount(), 1);
}

TEST(Group, SetsKeepMembersAndParents)
{
    CSdsGroup g;
    // The eKindSignalSet flag makes the group build an SdsSignalSet. static_cast checks nothing at
    // run time, so the cast holds only while that flag is passed.
    auto* set = static_cast<SdsSignalSet*>(
        g.AddSignalInRow("bus", CSignal::eKindEditable | CSignal::eKindSignalSet, 0, "-d"));
    ASSERT_TRUE(set->IsSignalSet());
    CSignal* a = g.AddSignalInRow("a", CSignal::eKindEditable, 1, "-d");
    CSignal* b = g.AddSignalInRow("b", CSignal::eKindEditable, 2, "-d");
    EXPECT_EQ(set->AddToSet(a), 1);
    // AddToSet returns how many signals it added. A repeated member and the set itself both give
    // 0, so four calls leave two members.
    EXPECT_EQ(set->AddToSet(a), 0);
    EXPECT_EQ(set->AddToSet(set), 0);
    EXPECT_EQ(set->AddToSet(b), 1);
    EXPECT_EQ(set->GetMemberCount(), 2);
    EXPECT_EQ(b->GetParentSet(), set);

    set->SelectMembers(true);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    EXPECT_EQ(set->RemoveFromSet(a), 1);
    EXPECT_EQ(a->GetParentSet(), nullptr);
    EXPECT_EQ(set->RemoveFromSet(a), 0);

    // A member removed from the group leaves its set too.
    EXPECT_EQ(g.RemoveFromGroup(b), 1);
    // a has already left the set, so taking b out of the group brings the count from 1 to 0.
    EXPECT_EQ(set->GetMemberCount(), 0);

    // A set made from a member list finds its members by name.
    g.AddSignalInRow("x<1>", CSignal::eKindEditable, 3, "-d");
    g.AddSignalInRow("x<0>", CSignal::eKindEditable, 4, "-d");
    auto* made = new SdsSignalSet("x<1:0>", "x<1>,x<0>");
    ASSERT_EQ(g.AdoptSignal(made, "-d"), 1);
    // CreateSet looks its members up in the group, so the set must be adopted first and x<1> and
    // x<0> must already be there. Two one-bit members give the width of 2.
    EXPECT_EQ(made->CreateSet(), 1);
    EXPECT_EQ(made->GetMemberCount(), 2);
    EXPECT_EQ(made->GetBitWidth(), 2u);
    EXPECT_TRUE(made->ClaimsName("X<0>"));
    EXPECT_FALSE(made->ClaimsName("y"));
    auto* wide = new SdsSignalSet("w", "d<3:0>");
    // The claim is worked out from the member list alone: wide is in no group, and bit 2 lies
    // within 3:0.
    EXPECT_TRUE(wide->ClaimsName("d<2>"));
    delete wide;
}

TEST(Group, SignalsAndGroupsMayGoInEitherOrder)
{
    auto s = std::make_unique<CSignal>("mine");
    {
        // The group dies first here. It must clear the signal's group pointer, or s would be left
        // pointing at a destroyed object.
        CSdsGroup g;
        ASSERT_EQ(g.AddSignal(s.get(), "-d"), 1);
        EXPECT_EQ(g.AddSignal(s.get(), "-d"), 0); // already in a group
        EXPECT_EQ(s->GetGroup(), &g);
    }
    EXPECT_EQ(s->GetGroup(), nullptr);

    CSdsGroup g;
    auto* t = new CSignal("theirs");
    ASSERT_EQ(g.AddSignal(t, "-d"), 1);
    delete t; // the caller owns it: the group forgets it
    EXPECT_EQ(g.GetSignalCount(), 0);
    EXPECT_EQ(g.FindSignal("theirs"), nullptr);
}

TEST(Group, TimeRangeAndResolution)
{
    CSdsGroup g;
    SimTime a = -1, b = -1;
    EXPECT_EQ(g.GetDataRange(a, b), 0);
    CSignal* s = g.AddSignalInRow("s", CSignal::eKindEditable, 0, "-d");
    s->AddEvent(5, State::One);
    s->AddEvent(90, State::Zero);
    EXPECT_EQ(g.GetDataRange(a, b), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 90);
    // A range of 0 to 0 stands for the whole data range, so it reads back as 5 to 90. Reversed
    // bounds, as in 40 to 20 below, are swapped.
    g.SetTimeRange(0, 0);
    g.GetTimeRange(a, b);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 90);
    g.SetTimeRange(40, 20);
    g.GetTimeRange(a, b);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 40);

    EXPECT_EQ(g.SetTime(50), 50);
    // Setting the group's time moves its signals' cursors too. At 50 the event from 5 is still in
    // effect.
    EXPECT_EQ(s->GetState(), State::One);

    for (const char* unit : {"fs", "ps", "ns", "us", "ms", "10ns", "100ps", "1ns"})
        EXPECT_EQ(g.SetResolution(unit), 1) << unit;
    // A refused unit leaves the resolution alone, so the last accepted one, 1ns, is still in force
    // afterwards.
    for (const char* bad : {"", "parsec", "ns ns"})
        EXPECT_EQ(g.SetResolution(bad), 0) << bad;
    EXPECT_EQ(g.GetResolution(), "1ns");
}

TEST(Group, ExpressionsEvaluateOverTheirOperands)
{
    CSdsGroup g;
    CSignal* p = g.AddSignalInRow("p", CSignal::eKindEditable, 0, "-d");
    CSignal* q = g.AddSignalInRow("q", CSignal::eKindEditable, 1, "-d");
    p->AddEvent(0, State::Zero);
    p->AddEvent(10, State::One);
    q->AddEvent(0, State::Zero);
    q->AddEvent(20, State::One);
    CSignal* e = g.AddSignalInRow("e", CSignal::eKindEditable | CSignal::eKindExpression, 2, "-d");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetSignalType(), CSignal::eTypeExpression);
    // The result is 1 only while p is 1 and q is 0. p rises at 10 and q at 20, so of the times
    // tried only 15 gives 1.
    ASSERT_EQ(e->CreateExpression("p*(q = b'0)"), 1);
    g.SetTimeRange(0, 40);
    EXPECT_EQ(g.EvaluateExpressions(), 1);
    struct Case
    {
        SimTime t;
        char v;
    } cases[] = {{5, '0'}, {15, '1'}, {25, '0'}};
    for (const Case& c : cases) {
        e->SetTime(c.t);
        EXPECT_EQ(e->GetStateString(0), std::string(1, c.v)) << c.t;
    }
    EXPECT_EQ(e->AddEvent(30, State::One), 0); // derived: never edited
}

TEST(Group, SimulationVariables)
{
    // The variables are global, so the test resets them on entry and again at the end to keep its
    // values from reaching other tests.
    g_simVars.Reset();
    long cycle = 0;
    ASSERT_EQ(g_simVars.Get(kSimCycleTime, cycle), 1);
    EXPECT_EQ(cycle, 100);
    std::string unit;
    g_simVars.Get(kSimResolution, unit);
    EXPECT_EQ(unit, "ns");
    g_simVars.Set(kSimCycleTime, 25L);
    g_simVars.Get(kSimCycleTime, unit);
    EXPECT_EQ(unit, "25");
    EXPECT_EQ(g_simVars.Set(3, 1L), 0);
    g_simVars.Set(kSimResolution, "abc");
    EXPECT_EQ(g_simVars.Get(kSimResolution, cycle), 0); // a text is not a number
    g_simVars.Reset();
}

TEST(Replay, StandInRecordsWhatWouldBeSent)
{
    // The sent list and the replay state are shared by the whole process. Both are cleared first,
    // and the result of this stop is ignored because a replay may or may not be running.
    CCommunicator::ClearSent();
    replayStop();
    setReplayFileName("");
    EXPECT_EQ(isReplayStarted(), 0);
    setReplayFileName("run.vcd");
    EXPECT_EQ(getReplayFileName(), "run.vcd");
    EXPECT_EQ(CCommunicator::Send("run.vcd", 2, nullptr), 1);
    EXPECT_EQ(isReplayStarted(), 1);
    CCommunicator::EventTrace("/tb/q<7:0>", "0A", "run.vcd", 150, nullptr);
    ASSERT_EQ(CCommunicator::Sent().size(), 2u);
    // Entry 0 is the earlier Send. The trace text joins the arguments with spaces, and the null
    // last one adds nothing.
    EXPECT_EQ(CCommunicator::Sent()[1].text, "trace /tb/q<7:0> 0A run.vcd 150");
    EXPECT_EQ(replayStop(), 1);
    EXPECT_EQ(replayStop(), 0);
}
