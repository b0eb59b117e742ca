// Generator regions under the cursor: one event, or the generator's events
// expanded lazily for the part walked through.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "nsim/core/Group.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"

using namespace NSim;

namespace {

struct Fixture
{
    CSdsGroup group;
    CSignal* clk = nullptr;
    CSignal* bus = nullptr;
    int clockId = 0;
    int countId = 0;

    Fixture()
    {
        CStimGenSet* gens = group.GetGeneratorSet();
        clk = group.AddSignalInRow("clk", CSignal::eKindEditable, 0, "-d");
        clockId = gens->addDefaultGenerator(0, eStimGenClock, "clk", "clk");
        clk->AddEvent(0, static_cast<StateCode>(clockId));
        clk->ExtendEvent(0, gens->getGenerator(clockId)->getDuration());

        bus = group.AddSignalInRow("c<3:0>", CSignal::eKindEditable, 1, "-d");
        countId = gens->addDefaultGenerator(100, eStimGenBinary, "c<3:0>", "c<3:0>");
        bus->AddEvent(0, "0000");
        bus->AddEvent(100, static_cast<StateCode>(countId));
        bus->ExtendEvent(100, gens->getGenerator(countId)->getDuration());
    }
};

// Expected events straight from the generator.
std::vector<SGenEvent> expected(const CStimGen* g, SimTime start, std::uint32_t width, SimTime from,
                                SimTime to)
{
    std::vector<SGenEvent> out;
    g->expandRange(start, width, from, to, out);
    return out;
}

} // namespace

TEST(GeneratorCursor, RegionIsOneEventByDefault)
{
    Fixture f;
    EXPECT_EQ(f.clk->GetGenEventMode(), 0);
    EXPECT_EQ(f.clk->SetTime(12345), 0);
    EXPECT_EQ(f.clk->GetState(), f.clockId);
    EXPECT_EQ(f.clk->NextEvent(), 0x7FFFFFFF); // the clock runs to the end of time
    EXPECT_EQ(f.bus->EventCount(), 3);
}

TEST(GeneratorCursor, ExpandedClockStepsAndSeeks)
{
    Fixture f;
    const CStimGen* gen = f.group.GetGeneratorSet()->getGenerator(f.clockId);
    f.clk->SetGenEventMode(eGenEventExpanded);

    const auto want = expected(gen, 0, 1, 0, 1000);
    ASSERT_GT(want.size(), 5u);
    f.clk->SetTime(0);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(f.clk->GetCursorTime(), want[i].time) << i;
        EXPECT_EQ(f.clk->GetStateString(0), std::string(1, static_cast<char>(std::toupper(want[i].value[0]))))
            << i;
        f.clk->NextEvent();
    }
    // Back again (the cursor stands one event past the list).
    for (std::size_t i = want.size(); i > 0; --i) {
        ASSERT_TRUE(f.clk->PrevEvent());
        EXPECT_EQ(f.clk->GetCursorTime(), want[i - 1].time) << i;
    }

    // Far into the clock: only that part is expanded.
    const SimTime far = 2000000000;
    const SimTime at = f.clk->SetTime(far);
    const auto near = expected(gen, 0, 1, far, far + 1);
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(at, near.front().time);
    EXPECT_LE(at, far);
    EXPECT_GT(at, far - 200);
    const SimTime next = f.clk->NextEvent();
    EXPECT_GT(next, far);
    EXPECT_TRUE(f.clk->PrevEvent());
    EXPECT_EQ(f.clk->GetCursorTime(), at);
}

TEST(GeneratorCursor, ExpandedBusRegionEndsAtItsEvent)
{
    Fixture f;
    const CStimGen* gen = f.group.GetGeneratorSet()->getGenerator(f.countId);
    const SimTime end = satAdd(100, gen->getDuration());
    ASSERT_LT(end, 0x7FFFFFFF);
    f.bus->SetGenEventMode(eGenEventExpanded);

    // Walk the whole signal: 0000, the counter's values, then 'N' at the end.
    const auto want = expected(gen, 100, 4, 100, end);
    f.bus->SetTime(0);
    EXPECT_EQ(f.bus->GetStateString(0), "0000");
    for (const auto& e : want) {
        EXPECT_EQ(f.bus->NextEvent(), e.time);
        std::string v = e.value;
        for (char& c : v)
            c = static_cast<char>(std::toupper(c));
        EXPECT_EQ(f.bus->GetStateString(0), v);
    }
    EXPECT_EQ(f.bus->NextEvent(), end);
    EXPECT_EQ(f.bus->GetState(), State::NoValue);
    // Stepping back from the end lands on the last expanded value.
    EXPECT_TRUE(f.bus->PrevEvent());
    EXPECT_EQ(f.bus->GetCursorTime(), want.back().time);

    // Mode 0 again: the value column still reads the generator's value.
    f.bus->SetGenEventMode(eGenEventRegion);
    f.bus->SetTime(want[1].time);
    EXPECT_EQ(f.bus->GetState(), f.countId);
    std::string v = want[1].value;
    for (char& c : v)
        c = static_cast<char>(std::toupper(c));
    EXPECT_EQ(f.bus->GetStateString(0), v);
}

TEST(GeneratorCursor, MissingGeneratorStaysOneRegion)
{
    Fixture f;
    f.group.GetGeneratorSet()->deleteGenerator(f.countId);
    f.bus->SetGenEventMode(eGenEventExpanded);
    EXPECT_EQ(f.bus->SetTime(150), 100);
    EXPECT_EQ(f.bus->GetState(), f.countId);
    EXPECT_EQ(f.bus->GetStateString(0), "UUUU");
}

namespace {

// A signal holding one generator region placed at start, cursor in mode 1.
struct OneRegion
{
    CSdsGroup group;
    CSignal* sig = nullptr;
    const CStimGen* gen = nullptr;
    SimTime start = 0;
    SimTime end = 0; // exclusive; the end of time for endless generators

    OneRegion(CStimGen* g, const std::string& name, SimTime at)
    {
        const int id = group.GetGeneratorSet()->addGenerator(g);
        gen = g;
        start = at;
        sig = group.AddSignalInRow(name, CSignal::eKindEditable, 0, "-d");
        sig->AddEvent(at, static_cast<StateCode>(id));
        end = satAdd(at, g->getDuration());
        sig->ExtendEvent(at, g->getDuration());
        sig->SetGenEventMode(eGenEventExpanded);
    }
};

} // namespace

// Stepping back onto a region that never changes after its start once
// looked for an earlier change forever: the search window saturated one
// unit short of the start.
TEST(GeneratorCursor, StepBackOverRegionWithoutChangesEnds)
{
    auto* cc = new CCompoundClockStimGen();
    cc->setClockEventList("");
    OneRegion r(cc, "clk", 0);
    EXPECT_EQ(r.sig->SetTime(kEndOfTime), 0);
    EXPECT_EQ(r.sig->NextEvent(), kEndOfTime);
    ASSERT_TRUE(r.sig->PrevEvent());
    EXPECT_EQ(r.sig->GetCursorTime(), 0);
    EXPECT_EQ(r.sig->GetStateString(0), "0");
    EXPECT_TRUE(r.sig->PrevEvent());
    EXPECT_EQ(r.sig->GetCursorTime(), -1);
}

// Edges that cancel at every period boundary leave a level that never
// changes; stepping past it must not walk the periods up to the end of time.
TEST(GeneratorCursor, StepPastClockWithCancellingEdges)
{
    auto* clk = new CClockStimGen("c", "clk", "clk", 0, 0, 50, 50, false);
    OneRegion r(clk, "clk", 0);
    r.sig->SetTime(0);
    std::vector<SimTime> seen{r.sig->GetCursorTime()};
    while (seen.back() != kEndOfTime && seen.size() < 10)
        seen.push_back(r.sig->NextEvent());
    EXPECT_EQ(seen.back(), kEndOfTime);
    EXPECT_EQ(r.sig->SetTime(1000000), 0);
    EXPECT_EQ(r.sig->GetStateString(0), "1");
    EXPECT_EQ(r.sig->NextEvent(), kEndOfTime);
    EXPECT_TRUE(r.sig->PrevEvent());
    EXPECT_EQ(r.sig->GetCursorTime(), 0);
}

namespace {

using Step = std::pair<SimTime, std::string>; // time, bits ("?" for states without bits)

Step here(const CSignal* s)
{
    std::string bits;
    if (!s->GetCursorBits(bits))
        bits = "?";
    return {s->GetCursorTime(), bits};
}

std::vector<Step> walkForward(CSignal* s, SimTime from, std::size_t n)
{
    std::vector<Step> out;
    s->SetTime(from);
    out.push_back(here(s));
    while (out.size() < n && s->NextEvent() != kEndOfTime)
        out.push_back(here(s));
    return out;
}

std::vector<Step> walkBack(CSignal* s, SimTime from, std::size_t n)
{
    std::vector<Step> out;
    s->SetTime(from);
    out.push_back(here(s));
    while (out.size() < n && s->PrevEvent() && s->GetCursorTime() >= 0)
        out.push_back(here(s));
    std::reverse(out.begin(), out.end());
    return out;
}

struct SWalkCase
{
    const char* what;
    std::function<CStimGen*()> make;
    const char* name; // signal name (gives the width)
    SimTime horizon;  // compare the events before this time
};

CStimGen* compound(const char* edges, long period)
{
    auto* g = new CCompoundClockStimGen();
    g->setClockEventList(edges);
    g->setClockPeriod(period);
    return g;
}

} // namespace

// Stepping a region in mode 1, either way, yields exactly the generator's
// own events, whatever their density: regions that never change again,
// long quiet stretches before dense ones, and dense ones far into time.
TEST(GeneratorCursor, WalkingEitherWayMatchesTheExpansion)
{
    const SimTime at = 100;
    const SWalkCase cases[] = {
        {"clock", [] { return new CClockStimGen("c", "clk", "clk", 0, 0, 50, 100, false); }, "clk", 100000},
        {"clock, edges cancel", [] { return new CClockStimGen("c", "clk", "clk", 0, 0, 50, 50, false); },
         "clk", kEndOfTime},
        {"compound clock, no edges", [] { return compound("", 100); }, "clk", kEndOfTime},
        {"compound clock, coincident edges", [] { return compound("10 10 30 30", 100); }, "clk", kEndOfTime},
        {"compound clock, dense", [] { return compound("1 2 3 4 5 6 7 8", 9); }, "clk", 200000},
        {"pulse",
         [] {
             auto* g = new CPulseStimGen();
             g->setPulseEventList("50 100 130");
             return g;
         },
         "clk", kEndOfTime},
        {"fixed value",
         [] {
             auto* g = new CFixedStimGen();
             g->setFixedValue("5");
             g->setFixedCycles(40);
             g->setCycleTime(10);
             return g;
         },
         "d<3:0>", kEndOfTime},
        {"range without increment", [] { return new CRangeStimGen("r", "d", "d<3:0>", 0, 3, 3, 0, 10, 5); },
         "d<3:0>", kEndOfTime},
        {"counter after a long offset",
         [] { return new CBinaryCounterStimGen("b", "d", "d<3:0>", 1000000000, 1, 1, 100000000); }, "d<3:0>",
         1000000000 + at + 20000},
        {"random far into time",
         [] {
             auto* g = new CRandomStimGen();
             g->setRandomCycles(2000000000);
             g->setCycleTime(1);
             g->setSignalNameList("d<7:0>");
             return g;
         },
         "d<7:0>", 30000},
        {"trigger",
         [] {
             auto* g = new CTriggerStimGen();
             g->setTimeoutValue(300);
             return g;
         },
         "d<3:0>", kEndOfTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OneRegion r(c.make(), c.name, at);
        r.sig->AddEvent(0, std::string(r.sig->GetBitWidth(), '0'));
        const std::uint32_t w = r.sig->GetBitWidth();
        const SimTime lim = std::min(r.end, c.horizon);
        std::vector<Step> want{{0, std::string(w, '0')}};
        std::vector<SGenEvent> ev;
        r.gen->expandRange(at, w, at, lim, ev);
        for (const auto& e : ev)
            want.emplace_back(e.time, e.value);
        if (lim == r.end && r.end != kEndOfTime)
            want.emplace_back(r.end, "?"); // the region's end
        const std::size_t n = std::min<std::size_t>(want.size(), 3000);

        const auto fwd = walkForward(r.sig, 0, n);
        ASSERT_EQ(fwd.size(), n);
        EXPECT_TRUE(std::equal(fwd.begin(), fwd.end(), want.begin()));
        if (lim == kEndOfTime || lim == r.end) {
            EXPECT_EQ(r.sig->NextEvent(), kEndOfTime);
        }

        const auto back = walkBack(r.sig, lim == r.end ? kEndOfTime : lim - 1, n);
        ASSERT_EQ(back.size(), n);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), want.end() - static_cast<long>(n)));
        if (n == want.size()) {
            EXPECT_TRUE(r.sig->PrevEvent());
            EXPECT_EQ(r.sig->GetCursorTime(), -1);
        }
    }
}
