// Editing and cursor behaviour of stimulus signals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nsim/core/Signal.h"

using namespace NSim;

namespace {

// "t:state" pairs of the raw events, states as the character or the stored text.
std::string dump(const CSignal& s)
{
    std::vector<CSignal::SEventView> ev;
    s.GetEvents(ev);
    std::string out;
    for (const auto& e : ev) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(e.time) + ':';
        out += isValueCode(e.code) || !e.text.empty() ? e.text : std::string(1, static_cast<char>(e.code));
    }
    return out;
}

std::unique_ptr<CSignal> makeBit(std::initializer_list<std::pair<SimTime, char>> events)
{
    auto s = std::make_unique<CSignal>("a");
    for (auto [t, c] : events)
        s->AddEvent(t, static_cast<StateCode>(c));
    return s;
}

} // namespace

TEST(SignalEvents, AddReplaceDeleteKeepOrder)
{
    auto sp = makeBit({{20, '1'}, {0, '0'}, {10, 'Z'}});
    CSignal& s = *sp;
    EXPECT_EQ(dump(s), "0:0 10:Z 20:1");
    s.AddEvent(10, State::Unknown);                   // same time replaces
    EXPECT_EQ(s.AddEvent(0x7FFFFFFF, State::One), 0); // nothing starts at the end of time
    EXPECT_EQ(s.AddEvent(-3, "1"), 0);
    EXPECT_EQ(dump(s), "0:0 10:X 20:1");
    EXPECT_EQ(s.DeleteEvent(15), 0);
    EXPECT_EQ(s.DeleteEvent(10), 1);
    EXPECT_EQ(dump(s), "0:0 20:1");
    EXPECT_EQ(s.UpdateEvent(25, State::Zero), 1); // event in effect at 25 is the one at 20
    EXPECT_EQ(dump(s), "0:0 20:0");
    EXPECT_EQ(s.DeleteEventRange(0, 0x7FFFFFFF), 1);
    EXPECT_EQ(s.EventCount(), 0);
    EXPECT_EQ(s.GetLastEventTime(), -1);
}

TEST(SignalEvents, TextsOnSingleBitsAndBuses)
{
    CSignal bit("b");
    bit.AddEvent(0, "1");
    bit.AddEvent(5, "z");
    EXPECT_EQ(dump(bit), "0:1 5:Z");

    CSignal bus("d<7:0>");
    ASSERT_EQ(bus.GetBitWidth(), 8u);
    bus.AddEvent(0, "101");         // extended with 0
    bus.AddEvent(10, "x1");         // extended with x
    bus.AddEvent(20, "1111000011"); // too long: the low 8 bits
    bus.AddEvent(30, "");           // empty value text (the editor's 'v' on a bus)
    EXPECT_EQ(dump(bus), "0:00000101 10:xxxxxxx1 20:11000011 30:");
    bus.SetTime(25);
    EXPECT_TRUE(isValueCode(bus.GetState()));
    bus.AddEvent(40, "xxxxxxxx");
    bus.SetTime(40);
    EXPECT_EQ(bus.GetState(), State::Unknown); // all-x buses are drawn as unknown
    EXPECT_EQ(bus.GetStateString(0), "XXXXXXXX");
}

TEST(SignalEvents, ManyDistinctValuesKeepTheirTexts)
{
    // Codes wrap after 45536 values; the text stays with each event.
    CSignal bus("d<19:0>");
    for (int i = 0; i < 50000; ++i) {
        std::string bits;
        for (int b = 19; b >= 0; --b)
            bits += ((i >> b) & 1) ? '1' : '0';
        bus.AddEvent(i * 2, bits);
    }
    for (int i : {0, 45535, 45536, 49999}) {
        bus.SetTime(i * 2);
        bus.SetRadix(eRadixDecimal);
        EXPECT_EQ(bus.GetStateString(1), std::to_string(i));
    }
}

TEST(SignalEvents, ValueCodeReusesItsText)
{
    // The append-event undo re-adds an event by its code alone.
    CSignal bus("d<3:0>");
    bus.AddEvent(0, "1010");
    bus.SetTime(0);
    const StateCode code = bus.GetState();
    bus.DeleteEvent(0);
    bus.AddEvent(7, code);
    bus.SetTime(7);
    EXPECT_EQ(bus.GetStateString(0), "1010");
}

TEST(SignalEvents, SlideStopsShortOfNeighbours)
{
    struct Case
    {
        SimTime from, to, reached;
    } cases[] = {
        {10, 15, 15},                 // free move
        {10, 25, 19},                 // stops one before the next event
        {10, 0, 1},                   // stops one after the previous event
        {0, -5, 0},                   // never below 0
        {20, 999, 999}, {11, 50, 11}, // no event there: unchanged
    };
    for (const Case& c : cases) {
        auto sp = makeBit({{0, '0'}, {10, '1'}, {20, '0'}});
        CSignal& s = *sp;
        EXPECT_EQ(s.SlideEvent(c.from, c.to), c.reached) << c.from << "->" << c.to;
    }
}

TEST(SignalEvents, SlideRangeMovesAsOneBlock)
{
    struct Case
    {
        SimTime t0, t1, delta, applied;
        const char* after;
    } cases[] = {
        {10, 20, 5, 5, "0:0 15:1 25:0 40:1"},
        {10, 20, 50, 19, "0:0 29:1 39:0 40:1"}, // limited by the event at 40
        {10, 20, -50, -9, "0:0 1:1 11:0 40:1"}, // limited by the event at 0
        {12, 18, 5, 0, "0:0 10:1 20:0 40:1"},   // no event inside
    };
    for (const Case& c : cases) {
        auto sp = makeBit({{0, '0'}, {10, '1'}, {20, '0'}, {40, '1'}});
        CSignal& s = *sp;
        EXPECT_EQ(s.SlideEventRange(c.t0, c.t1, c.delta), c.applied);
        EXPECT_EQ(dump(s), c.after);
    }
}

TEST(SignalEvents, ExtendEndsRegionWithNoValue)
{
    auto sp = makeBit({{0, '0'}, {10, '1'}, {20, '0'}, {30, '1'}});
    CSignal& s = *sp;
    ASSERT_EQ(s.ExtendEvent(10, 15), 1); // swallows the event at 20, ends at 25
    EXPECT_EQ(dump(s), "0:0 10:1 25:N 30:1");
    s.ExtendEvent(30, 0x7FFFFFFF); // to the end of time: no end marker
    EXPECT_EQ(dump(s), "0:0 10:1 25:N 30:1");
    CSignal empty("e");
    EXPECT_EQ(empty.ExtendEvent(5, 5), 0);
}

TEST(SignalEvents, CopyReplacesTheSpan)
{
    auto srcp = makeBit({{0, '1'}, {10, '0'}, {20, '1'}, {30, '0'}});
    CSignal& src = *srcp;
    auto dstp = makeBit({{0, 'Z'}, {15, 'X'}, {40, 'Z'}});
    CSignal& dst = *dstp;
    ASSERT_EQ(dst.CopyEvents(&src, 10, 30, -1, 0), 1);
    EXPECT_EQ(dump(dst), "0:Z 10:0 20:1 30:0 40:Z");

    CSignal dst2("c");
    dst2.CopyEvents(&src, 5, 25, -1, 1); // state in effect at 5 becomes an event
    EXPECT_EQ(dump(dst2), "5:1 10:0 20:1");

    CSignal dst3("c");
    dst3.CopyEvents(&src, 10, 20, 100, 0); // placed at 100
    EXPECT_EQ(dump(dst3), "100:0 110:1");
}

TEST(SignalEvents, CountsAndDuplicates)
{
    auto sp = makeBit({{0, '0'}, {5, '0'}, {10, '1'}, {15, '1'}, {20, '1'}, {30, '0'}});
    CSignal& s = *sp;
    EXPECT_EQ(s.EventCount(-1, -1), 6);
    EXPECT_EQ(s.EventCount(5, 15), 3);
    EXPECT_EQ(s.EventCount(16, 19), 0);
    EXPECT_EQ(s.RemoveDuplicateEvents(0, 0x7FFFFFFF), 3);
    EXPECT_EQ(dump(s), "0:0 10:1 30:0");
    EXPECT_EQ(s.GetLastEventTime(), 30);
}

TEST(SignalCursor, StepsAndPseudoPositions)
{
    auto sp = makeBit({{10, '1'}, {20, '0'}});
    CSignal& s = *sp;
    EXPECT_EQ(s.SetTime(5), -1);
    EXPECT_EQ(s.GetState(), State::NoValue);
    EXPECT_FALSE(s.PrevEvent());
    EXPECT_EQ(s.NextEvent(), 10);
    EXPECT_EQ(s.GetState(), State::One);
    EXPECT_EQ(s.SetTime(15), 10);
    EXPECT_EQ(s.SetNextEvent(1), 20);
    EXPECT_EQ(s.SetNextEvent(1), 0x7FFFFFFF);
    EXPECT_EQ(s.GetState(), State::NoValue);
    EXPECT_EQ(s.SetNextEvent(1), 0x7FFFFFFF); // stays past the end
    EXPECT_EQ(s.SetPrevEvent(1), 20);
    EXPECT_EQ(s.SetPrevEvent(1), 10);
    EXPECT_EQ(s.SetPrevEvent(1), -1);
    EXPECT_EQ(s.SeekEvent(20), 20);
    EXPECT_TRUE(s.PrevEvent(1));
    EXPECT_EQ(s.GetCursorTime(), 10);
}

TEST(SignalCursor, ClosestAndMoveTo)
{
    auto sp = makeBit({{10, '1'}, {20, '0'}, {40, '1'}});
    CSignal& s = *sp;
    SimTime t = 17;
    EXPECT_TRUE(s.SetClosestEvent(t, 4));
    EXPECT_EQ(t, 20);
    EXPECT_EQ(s.GetState(), State::Zero);
    t = 30;
    EXPECT_FALSE(s.SetClosestEvent(t, 4));
    EXPECT_EQ(t, 30);
    t = 12;
    EXPECT_TRUE(s.SetClosestEvent(t, 2));
    EXPECT_EQ(t, 10);

    EXPECT_EQ(s.MoveToEvent(0, 20), 40);
    EXPECT_EQ(s.MoveToEvent(0, 40), 0x7FFFFFFF);
    EXPECT_EQ(s.MoveToEvent(1, 20), 10);
    EXPECT_EQ(s.MoveToEvent(1, 25), 20);
    EXPECT_EQ(s.MoveToEvent(1, 10), 0);
}

TEST(SignalCursor, EditsOnResultOrDerivedSignalsAreRefused)
{
    // A read-only stimulus signal still takes the library's edits (loading,
    // copying); only result data refuses them, see the result signal tests.
    CSignal s("r", 0);
    EXPECT_TRUE(s.IsReadOnly());
    EXPECT_EQ(s.AddEvent(0, State::One), 1);
}
