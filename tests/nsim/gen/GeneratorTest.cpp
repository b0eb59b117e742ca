/*
 * Checks that stimulus generators expand into the right time and value events, and that a
 * generator set numbers, stores, writes and reads them back. The expansion tests send a generator
 * through expand(), which collects the events of a window, and render(), which turns them into a
 * short string such as "0:1 50:0" to compare. One table of sample generators drives both the
 * first-events test and the limited-window test, so a new entry gets both checks. The set tests
 * work on a CStimGenSet and find generators by ids that start at 1000. Default parameters depend
 * on the global g_simVars, so a test that changes it has to reset it before it ends.
 */
#include "TimeCode.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

#include "nsim/core/SimVars.h"
#include "nsim/gen/StimGen.h"
#include "nsim/gen/StimGenSet.h"

using namespace NSim;

namespace {

// The window is half open: an event at from is included and one at to is not. If from falls
// between two events, the list begins with the earlier one, because its value is still in effect,
// so the first time can be smaller than from.
std::vector<SGenEvent> expand(const CStimGen& g, SimTime start, std::uint32_t width, SimTime from, SimTime to)
{
    std::vector<SGenEvent> ev;
    g.expandRange(start, width, from, to, ev);
    return ev;
}

std::string render(const std::vector<SGenEvent>& ev, std::size_t n = 100)
{
    return PwTest::TimeValues(ev, n);
}

// One sample generator with the place and width to expand it at, and the text its first events
// must render to.
struct SCase
{
    const char* what;
    // A factory rather than an object, so that each test gets a fresh generator. The caller owns
    // the returned pointer and wraps it in a unique_ptr.
    std::function<CStimGen*()> make;
    std::uint32_t width;
    // Where the region is placed. Event times include it: start 10, offset 5 and leading edge 20
    // put the first edge at 35.
    SimTime start;
    std::size_t count; // events shown
    const char* first;
};

// Takes the edges first and the offset later, while the constructor wants the offset before the
// edges. Keep this in mind when copying numbers between the two.
CStimGen* clock(long lead, long trail, long period, long offset, bool inv)
{
    return new CClockStimGen("c", "clk", "clk", offset, lead, trail, period, inv);
}

const std::vector<SCase>& everyType()
{
    // Built on the first call and then shared by the tests that loop over it. The tests don't
    // alter the entries; they work on the generators that make() returns.
    static const std::vector<SCase> cases = {
        {"clock", [] { return clock(0, 50, 100, 0, false); }, 1, 0, 5, "0:1 50:0 100:1 150:0 200:1"},
        {"clock with offset and late edge", [] { return clock(20, 70, 100, 5, false); }, 1, 10, 4,
         "10:0 35:1 85:0 135:1"},
        {"inverted clock", [] { return clock(0, 50, 100, 0, true); }, 1, 0, 3, "0:0 50:1 100:0"},
        {"trailing edge on the period", [] { return clock(10, 100, 100, 0, false); }, 1, 0, 4,
         "0:0 10:1 100:0 110:1"},
        {"compound clock",
         [] {
             auto* g = new CCompoundClockStimGen();
             // Each listed time toggles the level, which starts at 0. The pattern repeats with the
             // period, so the edges at 10 and 20 come again at 60 + 10 = 70 and 60 + 20 = 80.
             g->setClockEventList("10 20 35 50");
             g->setClockPeriod(60);
             return g;
         },
         1, 0, 7, "0:0 10:1 20:0 35:1 50:0 70:1 80:0"},
        {"compound clock, equal neighbours cancel",
         [] {
             auto* g = new CCompoundClockStimGen();
             // The two toggles at 10 undo each other, which leaves one toggle per period. The
             // level is therefore not brought back to 0 at a period boundary: it goes to 1 at 20,
             // to 0 at 40 + 20 = 60 and to 1 at 100.
             g->setClockEventList("10 10 20");
             g->setClockPeriod(40);
             return g;
         },
         1, 0, 4, "0:0 20:1 60:0 100:1"},
        {"edges on 0 and on the period meet at every boundary", [] { return clock(0, 50, 50, 0, false); }, 1,
         0, 5, "0:1"},
        {"the same with an offset", [] { return clock(0, 50, 50, 10, false); }, 1, 0, 5, "0:0 10:1"},
        {"pulse holds its last level",
         [] {
             auto* g = new CPulseStimGen();
             // An odd number of toggles leaves the signal high. With the offset of 100 the last
             // one falls at 150, and the 1 from there on stays, as a pulse list has no period.
             g->setPulseEventList("10 30 50");
             g->setTimeOffset(100);
             return g;
         },
         1, 0, 10, "0:0 110:1 130:0 150:1"},
        {"range up", [] { return new CRangeStimGen("r", "d", "d<3:0>", 0, 3, 7, 2, 10, 1); }, 4, 0, 10,
         "0:0011 10:0101 20:0111"},
        {"range down, repeated", [] { return new CRangeStimGen("r", "d", "d<3:0>", 0, 2, 0, 1, 10, 2); }, 4,
         0, 10, "0:0010 10:0001 20:0000 30:0010 40:0001 50:0000"},
        {"range negative in two's complement",
         [] { return new CRangeStimGen("r", "d", "d<3:0>", 0, -1, -3, 1, 5, 1); }, 4, 0, 5,
         "0:1111 5:1110 10:1101"},
        {"fixed hex with offset",
         [] {
             auto* g = new CFixedStimGen();
             g->setFixedValue("A5");
             g->setFixedValueRadix("hex");
             // Two cycles of 10 after an offset of 5 give vectors at 5 and 15. The second is
             // expected although its value is the same, so equal neighbouring vectors are not
             // merged here. Before the offset the bus is x.
             g->setFixedCycles(2);
             g->setCycleTime(10);
             g->setTimeOffset(5);
             return g;
         },
         8, 0, 5, "0:xxxxxxxx 5:10100101 15:10100101"},
        {"fixed X",
         [] {
             auto* g = new CFixedStimGen();
             // The single digit has to fill the whole width of 3, giving xxx.
             g->setFixedValue("X");
             g->setFixedCycles(1);
             return g;
         },
         3, 0, 5, "0:xxx"},
        {"fixed output state drives Z",
         [] {
             auto* g = new CFixedStimGen();
             g->setFixedValue("3");
             // With this state the value 3 must not show up at all: both bits are released to z.
             g->setFixedIOState(1);
             return g;
         },
         2, 0, 5, "0:zz"},
        {"one hot", [] { return new COneHotStimGen("o", "d", "d<3:0>", 0, 10, 1); }, 4, 0, 10,
         "0:0001 10:0010 20:0100 30:1000"},
        {"zero hot", [] { return new CZeroHotStimGen("z", "d", "d<3:0>", 0, 10, 1); }, 4, 0, 10,
         "0:1110 10:1101 20:1011 30:0111"},
        {"johnson", [] { return new CJohnsonCounterStimGen("j", "d", "d<2:0>", 0, 1, 1); }, 3, 0, 10,
         "0:000 1:001 2:011 3:111 4:110 5:100"},
        {"gray", [] { return new CGrayCounterStimGen("g", "d", "d<2:0>", 0, 1, 1, 1); }, 3, 0, 10,
         "0:000 1:001 2:011 3:010 4:110 5:111 6:101 7:100"},
        {"binary by 3 wraps until back at 0",
         [] { return new CBinaryCounterStimGen("b", "d", "d<2:0>", 0, 3, 1, 1); }, 3, 0, 10,
         "0:000 1:011 2:110 3:001 4:100 5:111 6:010 7:101"},
        {"binary by 2 has a shorter pass",
         [] { return new CBinaryCounterStimGen("b", "d", "d<2:0>", 0, 2, 1, 2); }, 3, 0, 10,
         "0:000 1:010 2:100 3:110 4:000 5:010 6:100 7:110"},
        {"placed later", [] { return new COneHotStimGen("o", "d", "d<1:0>", 0, 10, 1); }, 2, 500, 5,
         "500:01 510:10"},
    };
    return cases;
}

} // namespace

TEST(Generators, FirstEventsOfEveryType)
{
    for (const auto& c : everyType()) {
        std::unique_ptr<CStimGen> g(c.make());
        // The window is 201 long so that an event 200 after the start still falls inside it, as
        // the plain clock needs for its "200:1". The count then cuts the longer expansions down to
        // the expected text.
        EXPECT_EQ(render(expand(*g, c.start, c.width, c.start, c.start + 201), c.count), c.first) << c.what;
    }
}

// Windows of a few events each, taken one after the other from where the
// last one stopped, add up to the whole expansion; and asking for the next
// few events over the rest of time answers at once, however far they lie.
TEST(Generators, LimitedWindowsAddUpToTheFullExpansion)
{
    for (const auto& c : everyType()) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CStimGen> g(c.make());
        // Long enough for many windows of three events on the clocks, while finite generators run
        // out long before it and have to hold their last value.
        const SimTime lim = c.start + 2001;
        const auto full = expand(*g, c.start, c.width, c.start, lim);
        std::vector<SGenEvent> got, ev;
        SimTime from = c.start;
        // The guard bounds the loop should the expansion keep advancing by tiny steps. Leaving it
        // early would show up as a difference in the comparison after the loop.
        for (int guard = 0; guard < 10000; ++guard) {
            ev.clear();
            const SimTime done = g->expandRangeLimited(c.start, c.width, from, lim, 3, ev);
            // Three new events are asked for, and a fourth may come in front of them: the one
            // already in effect at from.
            ASSERT_LE(ev.size(), 4u);
            // A window that starts between events repeats the earlier event with a time before
            // from. It is kept for the very first window and dropped later, since the previous
            // window already delivered it.
            for (const auto& e : ev)
                if (got.empty() || e.time >= from)
                    got.push_back(e);
            if (done >= lim)
                break;
            // The returned time is where the next window starts. If it did not move forward, the
            // loop would ask for the same window again.
            ASSERT_GT(done, from);
            from = done;
        }
        EXPECT_EQ(render(got, 10000), render(full, 10000));

        ev.clear();
        // Starts past the compared part and runs to the end of time. Even a clock with millions of
        // edges left may return no more than two new events plus the one in effect.
        const SimTime done = g->expandRangeLimited(c.start, c.width, lim, kEndOfTime, 2, ev);
        ASSERT_FALSE(ev.empty());
        EXPECT_LE(ev.size(), 3u);
        EXPECT_LE(ev.front().time, lim);
        // Stopping early means the returned time lies after the last event delivered, so a caller
        // that goes on from there neither loses nor repeats one. At the end of time there is
        // nothing to go on with.
        if (done < kEndOfTime) {
            EXPECT_GT(done, ev.back().time);
        }
    }
}

TEST(Generators, VectorCountAndDurationAgreeWithEvents)
{
    std::vector<std::unique_ptr<CStimGen>> gens;
    // Steps 0, 4, 8, 12 and stops there, as 16 would pass the limit of 15. Three passes make 12
    // vectors, and with offset 7 and cycle time 10 the duration is 7 + 12 * 10 = 127.
    gens.emplace_back(new CRangeStimGen("r", "d", "d<3:0>", 7, 0, 15, 4, 10, 3));
    gens.emplace_back(new COneHotStimGen("o", "d", "d<4:0>", 0, 10, 2));
    gens.emplace_back(new CZeroHotStimGen("z", "d", "d<4:0>", 3, 10, 1));
    gens.emplace_back(new CJohnsonCounterStimGen("j", "d", "d<3:0>", 0, 10, 2));
    gens.emplace_back(new CGrayCounterStimGen("g", "d", "d<3:0>", 0, 1, 10, 1));
    gens.emplace_back(new CBinaryCounterStimGen("b", "d", "d<3:0>", 0, -1, 10, 1));
    auto* r = new CRandomStimGen();
    r->setRandomCycles(20);
    // The other generators get their bus name in the constructor. Here it has to be set, because
    // the loop below takes the width to expand with from getBitWidth().
    r->setSignalNameList("d<7:0>");
    gens.emplace_back(r);
    for (const auto& g : gens) {
        const std::uint32_t w = g->getBitWidth();
        const auto ev = expand(*g, 100, w, 100, 100 + g->getDuration());
        // An offset leaves a gap between the start of the region and the first vector. The idle
        // value that fills it is an event too, but it does not count as a vector.
        const long lead = g->getTimeOffset() > 0 ? 1 : 0;
        EXPECT_EQ(static_cast<long>(ev.size()), g->getNumVectors() + lead)
            << stimGenTypeName(g->getGeneratorType());
        EXPECT_EQ(g->getDuration(), g->getTimeOffset() + g->getNumVectors() * g->getCycleTime());
        // Nothing of the generator lies beyond its region.
        const auto after = expand(*g, 100, w, 100 + g->getDuration(), kEndOfTime);
        // The one event left is the last value, which stays in effect after the region ends.
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].value, ev.back().value);
    }
    // Five bit positions, passed through twice.
    EXPECT_EQ(COneHotStimGen("o", "d", "d<4:0>", 0, 10, 2).getNumVectors(), 10);
    // A Johnson counter of 4 bits has 2 * 4 = 8 states. A repeat count of 0 still yields one full
    // pass.
    EXPECT_EQ(CJohnsonCounterStimGen("j", "d", "d<3:0>", 0, 10, 0).getNumVectors(), 8);
    EXPECT_EQ(CRangeStimGen("r", "d", "d<3:0>", 0, 10, 0, 3, 10, 1).getNumVectors(), 4); // 10 7 4 1
    // A step of 4 visits 4 of the 16 values of a 4-bit bus before it is back at 0.
    EXPECT_EQ(CGrayCounterStimGen("g", "d", "d<3:0>", 0, 4, 10, 1).getNumVectors(), 4);
}

// Counts are worked out to the unit, so an error of one at either end of time shows. For edges 0
// and 50 the last of the 42949673 levels starts at 42949672 * 50 = 2147483600.
TEST(Generators, ClockVectorCountIsItsLevelsToTheEndOfTime)
{
    struct
    {
        long lead, trail, period, offset, levels;
    } cases[] = {
        {0, 50, 100, 0, 42949673},  // an edge at every multiple of 50; the one at 0 replaces the idle level
        {10, 60, 100, 0, 42949674}, // idle, then 2 per period; the last period has room for its first edge
        {25, 100, 100, 3, 42949674},
        {0, 50, 50, 0, 1}, // edges that cancel at every boundary: one level for ever
        {0, 50, 50, 7, 2},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CStimGen> g(clock(c.lead, c.trail, c.period, c.offset, false));
        EXPECT_EQ(g->getNumVectors(), c.levels) << c.lead << " " << c.trail << " " << c.period;
        // The last level really is where the count says.
        const auto tail = expand(*g, 0, 1, kEndOfTime - 1, kEndOfTime);
        ASSERT_EQ(tail.size(), 1u);
    }
    CPulseStimGen p;
    p.setPulseEventList("10 30 30 50");
    EXPECT_EQ(p.getNumVectors(), 3); // idle, 10 and 50: the pair at 30 cancels
    EXPECT_EQ(render(expand(p, 0, 1, 0, 100)), "0:0 10:1 50:0");
}

TEST(Generators, ExpansionIsLazyAndWindowed)
{
    CClockStimGen clk("c", "clk", "clk", 0, 0, 5, 10, false);
    // The window far out costs only its own events.
    auto ev = expand(clk, 0, 1, 2000000003, 2000000030);
    // The window starts at 2000000003, yet the first event is the one at 2000000000, whose level
    // still holds there.
    ASSERT_EQ(render(ev), "2000000000:1 2000000005:0 2000000010:1 2000000015:0 2000000020:1 2000000025:0");
    EXPECT_EQ(clk.getDuration(), kEndOfTime);
    EXPECT_GT(clk.getNumVectors(), 400000000L);
    // A window that starts on an event does not repeat it.
    EXPECT_EQ(render(expand(clk, 0, 1, 10, 20)), "10:1 15:0");
    // A zero-length window gives the value in effect.
    std::string v;
    // Time 17 lies between the falling edge at 15 and the rising edge at 20.
    ASSERT_TRUE(clk.valueAt(0, 1, 17, v));
    EXPECT_EQ(v, "0");

    CRandomStimGen rnd;
    rnd.setRandomCycles(1000000000);
    rnd.setCycleTime(2);
    rnd.setRandomSeed(42);
    const auto a = expand(rnd, 0, 16, 1000000, 1000010);
    // With a cycle time of 2, a window of 10 units holds five vectors, and this one starts exactly
    // on the first of them.
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0].time, 1000000);
    // Same seed, same values, wherever the window starts.
    CRandomStimGen twin;
    twin.setRandomCycles(1000000000);
    twin.setCycleTime(2);
    twin.setRandomSeed(42);
    // The window starts 4 units after the other one, which is two vectors of 2 units, so its first
    // event must equal a[2] in time and value. This holds only if a value follows from the seed
    // and its position, not from how many were drawn before.
    EXPECT_EQ(expand(twin, 0, 16, 1000004, 1000006)[0], a[2]);
    twin.setRandomSeed(43);
    EXPECT_NE(expand(twin, 0, 16, 1000000, 1000010), a);
    // Before the region starts nothing is in effect.
    EXPECT_FALSE(rnd.valueAt(100, 16, 50, v));
}

TEST(Generators, CountersCoverWideBusesWithoutOverflow)
{
    CBinaryCounterStimGen b("b", "d", "d<39:0>", 0, 1, 1, 1);
    EXPECT_EQ(b.getDuration(), kEndOfTime); // 2^40 vectors do not fit: clipped to the end of time
    const auto ev = expand(b, 0, 40, 1000, 1002);
    ASSERT_EQ(ev.size(), 2u);
    // The counter adds 1 per time unit from 0, so at 1001 it holds 1001, which is 1111101001 in
    // binary, padded to 40 bits.
    EXPECT_EQ(ev[1].value, std::string(30, '0') + "1111101001");
    CGrayCounterStimGen g("g", "d", "d<99:0>", 0, -1, 1, 1);
    // Counting down from 0 wraps to 100 ones at the first step. Gray code is x ^ (x >> 1), which
    // leaves just the top bit of that. Neither value fits a machine word.
    EXPECT_EQ(expand(g, 0, 100, 1, 1)[0].value, "1" + std::string(99, '0')); // gray of all ones
}

TEST(GeneratorSet, IdsTraversalAndCodeStrings)
{
    CStimGenSet set;
    // Default parameters are derived from this cycle time: the clock below gets period 40 and its
    // trailing edge at half of that, 20.
    g_simVars.Set(kSimCycleTime, 40L);
    const int a = set.addDefaultGenerator(0, eStimGenClock, "clk", "clk");
    const int b = set.addDefaultGenerator(80, eStimGenCustom, "d<3:0>", "d<3:0>");
    EXPECT_EQ(a, 1000);
    EXPECT_EQ(b, 1001);
    // An unknown type is refused with 0, which can't be mistaken for an id because ids start at
    // 1000.
    EXPECT_EQ(set.addDefaultGenerator(0, 13, "x", "x"), 0);
    auto* clk = static_cast<CClockStimGen*>(set.getGenerator(a));
    EXPECT_EQ(clk->getClockPeriod(), 40);
    EXPECT_EQ(clk->getClockTrailingEdge(), 20);
    EXPECT_TRUE(clk->getGeneratorExpand());
    auto* cus = static_cast<CCustomStimGen*>(set.getGenerator(b));
    EXPECT_FALSE(cus->getGeneratorExpand());
    EXPECT_EQ(cus->getStartTime(), 80);
    // A fresh custom generator already owns a code entry, whose text is "NULL". An index that does
    // not exist reads the same, so the text alone does not tell whether an entry is there.
    EXPECT_EQ(set.getTCLCodeString(cus->getTCLSourceCodeIndex()), "NULL");
    // The dialog's OK replaces the code string: the old one must be deletable.
    EXPECT_EQ(set.deleteTCLCodeString(cus->getTCLSourceCodeIndex()), 1);
    const int code = set.addTCLCodeString("drive d 1");
    set.setTCLCodeStringLabel(code, "lbl");
    EXPECT_EQ(set.getTCLCodeStringLabel(code), "lbl");
    EXPECT_EQ(set.getTCLCodeString(999), "NULL");

    EXPECT_EQ(set.deleteGenerator(a), 1);
    EXPECT_EQ(set.deleteGenerator(a), 0);
    // A deleted id is not handed out again while higher ones are free, so a
    // stale region never names a different generator.
    EXPECT_EQ(set.addGenerator(new CPulseStimGen()), 1002);
    EXPECT_EQ(set.addGenerator(set.getGenerator(1002)), 0); // already in a set

    std::vector<int> seen;
    set.startGensetTraversal();
    while (CStimGen* g = set.getNextStimGenPtr()) {
        // The id is recorded before the deletion, so 1001 appears in the list although it is gone
        // afterwards. After deleteGenerator() the pointer g must not be used again.
        seen.push_back(g->getId());
        if (g->getId() == 1001)
            set.deleteGenerator(1001); // deleting during the walk is safe
    }
    EXPECT_EQ(seen, (std::vector<int>{1001, 1002}));
    set.getGenerator(1002)->setGeneratorExpand(false);
    // Puts the expand flag back to the default of the generator's type, which is on for a pulse.
    set.setDefaultGeneratorExpandMode();
    EXPECT_TRUE(set.getGenerator(1002)->getGeneratorExpand());
    // The variables are global to the test program, and the cycle time of 40 would otherwise carry
    // over into later tests.
    g_simVars.Reset();
}

TEST(GeneratorSet, FullSetRefusesMore)
{
    CStimGenSet set;
    // Ids are given out in ascending order without gaps, until the whole range is used up.
    for (int i = kGenIdFirst; i <= kGenIdLast; ++i)
        ASSERT_EQ(set.addGenerator(new CFixedStimGen()), i);
    auto* extra = new CFixedStimGen();
    EXPECT_EQ(set.addGenerator(extra), 0);
    // A refused generator still belongs to the caller. One that was accepted belongs to the set
    // and must not be deleted here.
    delete extra;
    // A custom generator comes with a code string of its own, so a refusal has to leave none of
    // that behind either.
    EXPECT_EQ(set.addDefaultGenerator(0, eStimGenCustom, "a", "a"), 0);
    EXPECT_TRUE(set.getTCLCodeIndices().empty()); // no code string left behind
    set.deleteGenerator(5000);
    // With no higher id free, the search has to come back to the single gap at 5000.
    EXPECT_EQ(set.addGenerator(new CFixedStimGen()), 5000);
}

TEST(GeneratorSet, DefaultsMakeAUsefulWaveform)
{
    CStimGenSet set;
    for (int t = 0; t < eStimGenTypeCount; ++t) {
        // The types up to eStimGenPulse drive a single bit and the later ones get a bus. The order
        // of the enumeration matters here.
        const bool bus = t > eStimGenPulse;
        const int id = set.addDefaultGenerator(0, t, bus ? "d<3:0>" : "c", bus ? "d<3:0>" : "c");
        ASSERT_NE(id, 0) << t;
        const CStimGen* g = set.getGenerator(id);
        EXPECT_GT(g->getDuration(), 0) << t;
        const auto ev = expand(*g, 0, bus ? 4 : 1, 0, 1000);
        if (t == eStimGenTrigger || t == eStimGenCustom || t == eStimGenFixed)
            EXPECT_GE(ev.size(), 1u) << t;
        else
            EXPECT_GE(ev.size(), 3u) << t; // something that moves at once
    }
}

TEST(GeneratorSet, WriteReadRoundTripsEveryParameter)
{
    CStimGenSet set;
    for (int t = 0; t < eStimGenTypeCount; ++t)
        set.addDefaultGenerator(10, t, "sig \"q\"", "a<3:0> b");
    // The ids follow from the loop above: type t got id 1000 + t. The casts here rely on that, so
    // reordering the enumeration makes them point at the wrong class.
    auto* r = static_cast<CRangeStimGen*>(set.getGenerator(1003));
    r->setRangeStartRadix("bin");
    r->setRangeStop(-5);
    r->setRepeatCount(3);
    r->setTimeOffset(7);
    auto* f = static_cast<CFixedStimGen*>(set.getGenerator(1004));
    f->setFixedValue("zz1");
    f->setFixedIOState(1);
    auto* tr = static_cast<CTriggerStimGen*>(set.getGenerator(1011));
    // Line break, tab and quotes would each break a format with one generator per line unless they
    // are escaped on writing and restored on reading.
    tr->setTriggerCondition("p*(q = b'0)\nline two\t\"quoted\"");
    tr->setEdgeDetection(1);
    // The largest unsigned 64-bit value, which would not survive a detour through a signed or
    // floating-point number.
    static_cast<CRandomStimGen*>(set.getGenerator(1005))->setRandomSeed(18446744073709551615ull);
    auto* cu = static_cast<CCustomStimGen*>(set.getGenerator(1012));
    cu->setTCLInitFile("/tmp/init file.tcl");
    cu->setBitWidth(12);
    set.setTCLCodeStringLabel(cu->getTCLSourceCodeIndex(), "my gen");
    const int code = set.addTCLCodeString("for {set i 0} {$i < 4} {incr i} {\r\n  drive a $i\n}\\");
    // Leaves a gap at index 1, so reading must restore the stored index of the remaining string
    // instead of counting anew.
    set.deleteTCLCodeString(1);
    set.getGenerator(1000)->setGeneratorName("");

    std::stringstream text;
    ASSERT_TRUE(set.write(text));
    // The section can be embedded in a longer text, so the reader may not take more from the
    // stream than its own lines.
    text << "AFTER\n";
    CStimGenSet back;
    int line = 0;
    std::string error;
    ASSERT_TRUE(back.read(text, line, error)) << error;
    std::string rest;
    std::getline(text, rest);
    EXPECT_EQ(rest, "AFTER"); // stopped after its own end line
    // Header and end line, the one code string left after the deletion, and one line per
    // generator. Escaped line breaks therefore add no lines.
    EXPECT_EQ(line, 2 + 1 + eStimGenTypeCount);

    ASSERT_EQ(back.size(), set.size());
    set.startGensetTraversal();
    while (CStimGen* g = set.getNextStimGenPtr()) {
        const CStimGen* h = back.getGenerator(g->getId());
        ASSERT_NE(h, nullptr);
        GenParams pa, pb;
        g->getParams(pa);
        h->getParams(pb);
        EXPECT_EQ(pa, pb) << stimGenTypeName(g->getGeneratorType());
        EXPECT_EQ(h->getNumVectors(), g->getNumVectors());
    }
    EXPECT_EQ(back.getTCLCodeIndices(), set.getTCLCodeIndices());
    EXPECT_EQ(back.getTCLCodeString(code), set.getTCLCodeString(code));
    EXPECT_EQ(back.getTCLCodeStringLabel(code), set.getTCLCodeStringLabel(code));
    // New code strings never reuse a stored index.
    EXPECT_GT(back.addTCLCodeString("x"), code);
}

TEST(GeneratorSet, ReadReportsBadInputAndKeepsTheSet)
{
    struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"GENERATORS 2\n", "line 1: generator section version 2 is newer"},
        {"GENERATORS 1\nGEN 999 clock\n", "line 2: expected a generator id from 1000 to 19999"},
        {"GENERATORS 1\nGEN 1000 sine\n", "line 2: unknown generator type \"sine\""},
        {"GENERATORS 1\nGEN 1000 clock period=abc\n", "line 2: bad or unknown clock parameter \"period\""},
        {"GENERATORS 1\nGEN 1000 clock leading=1\nGEN 1000 clock\n",
         "line 3: generator id 1000 appears twice"},
        {"GENERATORS 1\nGEN 1000 clock name=\"open\n", "line 2: unterminated or malformed quoted value"},
        {"GENERATORS 1\nCODE 1 label=\"a\"\n", "line 2: a code string without text="},
        {"GENERATORS 1\nGEN 1000 clock\n", "line 3: the generator section ends without"},
        {"GENERATORS 1\nHELLO\n", "line 2: expected CODE, GEN or END GENERATORS, found \"HELLO\""},
    };
    for (const auto& c : cases) {
        CStimGenSet set;
        set.addDefaultGenerator(0, eStimGenClock, "c", "c");
        std::istringstream in(c.text);
        int line = 0;
        std::string error;
        EXPECT_FALSE(set.read(in, line, error)) << c.text;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix and leaves the rest of the message free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // The clock added beforehand must still be there. This matters most for input that fails
        // after a valid generator line, since nothing read so far may reach the set.
        EXPECT_EQ(set.size(), 1u);
        EXPECT_NE(set.getGenerator(1000), nullptr);
    }
    // A dispatcher that consumed the header line may hand over the rest.
    CStimGenSet set;
    std::istringstream in("GEN 1200 pulse events=\"5 6\"\nEND GENERATORS\n");
    int line = 0;
    std::string error;
    ASSERT_TRUE(set.read(in, line, error)) << error;
    EXPECT_EQ(static_cast<CPulseStimGen*>(set.getGenerator(1200))->getPulseEventList(), "5 6");
    // Numbering continues after the highest id read, even though 1000 to 1199 are free.
    EXPECT_EQ(set.addGenerator(new CPulseStimGen()), 1201);
}
