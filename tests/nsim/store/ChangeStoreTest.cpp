#include "nsim/store/ChangeStore.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

using NSim::CChangeStore;
using NSim::EValueKind;
using NSim::SimTime;

namespace {

// Plain model of the append rules the store must follow.
struct Model
{
    bool event = false;
    std::vector<std::pair<SimTime, std::string>> changes;

    void Append(SimTime t, const std::string& v)
    {
        if (!changes.empty() && t < changes.back().first)
            t = changes.back().first;
        if (!changes.empty() && changes.back().first == t) {
            if (event)
                return;
            changes.back().second = v;
            if (changes.size() >= 2 && changes[changes.size() - 2].second == v)
                changes.pop_back();
            return;
        }
        if (!event && !changes.empty() && changes.back().second == v)
            return;
        changes.emplace_back(t, v);
    }
};

void ExpectSame(const CChangeStore& s, const Model& m)
{
    ASSERT_EQ(s.Count(), m.changes.size());
    std::string v;
    for (std::size_t i = 0; i < m.changes.size(); ++i) {
        ASSERT_EQ(s.TimeAt(i), m.changes[i].first) << i;
        s.ValueAt(i, v);
        ASSERT_EQ(v, m.changes[i].second) << i;
    }
    // Walk forward and back with a cursor.
    CChangeStore::Cursor c(&s);
    c.Seek(0);
    for (std::size_t i = 0; i < m.changes.size(); ++i) {
        ASSERT_TRUE(c.Valid());
        ASSERT_EQ(c.Index(), i);
        ASSERT_EQ(c.Time(), m.changes[i].first);
        c.Value(v);
        ASSERT_EQ(v, m.changes[i].second);
        c.Next();
    }
    EXPECT_FALSE(c.Valid());
    for (std::size_t i = m.changes.size(); i-- > 0;) {
        ASSERT_TRUE(c.Prev());
        ASSERT_EQ(c.Index(), i);
        ASSERT_EQ(c.Time(), m.changes[i].first) << i;
    }
    EXPECT_FALSE(c.Prev());
    if (!m.changes.empty()) {
        EXPECT_EQ(s.LastTime(), m.changes.back().first);
    }
}

std::string RandomValue(std::mt19937& rng, std::uint32_t width, const char* alphabet)
{
    const std::size_t n = std::char_traits<char>::length(alphabet);
    std::string v(width, '0');
    for (auto& c : v)
        c = alphabet[rng() % n];
    return v;
}

} // namespace

TEST(ChangeStore, MatchesModelForMixedWidthsAndJoins)
{
    struct Case
    {
        std::uint32_t width;
        const char* alphabet;
    };
    const Case cases[] = {{1, "01"},    {1, "01xz"}, {1, "01xzuwlh-"}, {2, "01"},  {3, "01xz"},
                          {4, "0101x"}, {8, "01"},   {13, "01xzu"},    {64, "01"}, {200, "01xz-"}};
    std::mt19937 rng(7);
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.width);
        for (int join = 0; join < 2; ++join) {
            Model m;
            CChangeStore whole(EValueKind::Logic, cs.width);
            // Scalars also arrive in bursts, as the reader batches them.
            CChangeStore bits(EValueKind::Logic, cs.width);
            std::vector<CChangeStore::BitChange> burst;
            std::vector<CChangeStore> parts, parts2;
            parts.emplace_back(EValueKind::Logic, cs.width);
            parts2.emplace_back(EValueKind::Logic, cs.width);
            SimTime t = 0;
            for (int i = 0; i < 2000; ++i) {
                const unsigned r = rng() % 10;
                if (r < 6)
                    t += 1 + static_cast<SimTime>(rng() % (r == 0 ? 100000 : 5));
                else if (r == 6 && join) {
                    // A chunk boundary, maybe at one time; the new chunk
                    // starts at the packing of what it joins.
                    parts.emplace_back(EValueKind::Logic, cs.width);
                    parts.back().MatchPacking(whole);
                    parts2.emplace_back(EValueKind::Logic, cs.width);
                }
                const std::string v = RandomValue(rng, cs.width, cs.alphabet);
                m.Append(t, v);
                whole.Append(t, v);
                parts.back().Append(t, v);
                parts2.back().Append(t, v);
                if (cs.width == 1) {
                    burst.push_back({t, v[0]});
                    if (rng() % 16 == 0) {
                        bits.AppendBits(burst.data(), burst.size());
                        burst.clear();
                    }
                }
            }
            ExpectSame(whole, m);
            if (cs.width == 1) {
                bits.AppendBits(burst.data(), burst.size());
                ExpectSame(bits, m);
            }
            if (join) {
                CChangeStore joined(EValueKind::Logic, cs.width);
                for (auto& p : parts)
                    joined.AppendStore(std::move(p));
                joined.Seal();
                ExpectSame(joined, m);
                // Joined in two rounds with the room taken first, as the
                // reader does: the same changes, and the columns stay put
                // while the parts go in.
                CChangeStore reserved(EValueKind::Logic, cs.width);
                const std::size_t half = parts2.size() / 2;
                std::vector<const CChangeStore*> round;
                for (std::size_t i = 0; i < parts2.size(); ++i) {
                    round.push_back(&parts2[i]);
                    if (i + 1 != half && i + 1 != parts2.size())
                        continue;
                    reserved.ReserveFor(round.data(), round.size(), i + 1 == half ? 1.5 : 1.0);
                    const std::size_t room = reserved.MemoryBytes();
                    for (const CChangeStore* part : round)
                        reserved.AppendStore(std::move(const_cast<CChangeStore&>(*part)));
                    EXPECT_EQ(reserved.MemoryBytes(), room);
                    round.clear();
                }
                ExpectSame(reserved, m);
            }
        }
    }
}

TEST(ChangeStore, LookupsFindChangeInForce)
{
    CChangeStore s(EValueKind::Logic, 1);
    Model m;
    for (SimTime t = 10; t < 10 * 1000; t += 10) {
        const std::string v = (t / 10) % 2 ? "1" : "0";
        s.Append(t, v);
        m.Append(t, v);
    }
    ASSERT_EQ(s.Count(), m.changes.size());
    EXPECT_EQ(s.IndexAt(9), CChangeStore::npos);
    EXPECT_EQ(s.LowerBound(0), 0u);
    EXPECT_EQ(s.LowerBound(100000), s.Count());
    for (SimTime q = 0; q < 10 * 1001; q += 3) {
        const std::size_t idx = s.IndexAt(q);
        const std::size_t lb = s.LowerBound(q);
        const std::size_t want =
            q < 10 ? CChangeStore::npos : static_cast<std::size_t>(std::min(q, 9990) / 10 - 1);
        ASSERT_EQ(idx, want) << q;
        const std::size_t wantLb = q <= 10 ? 0 : std::min<std::size_t>((q + 9) / 10 - 1, s.Count());
        ASSERT_EQ(lb, wantLb) << q;
    }
    CChangeStore::Cursor c(&s);
    c.SeekTime(5);
    EXPECT_FALSE(c.Valid());
    c.SeekTime(1234);
    ASSERT_TRUE(c.Valid());
    EXPECT_EQ(c.Time(), 1230);
    EXPECT_EQ(c.Bit(0), '1');
}

TEST(ChangeStore, EventsRealsAndExtension)
{
    CChangeStore ev(EValueKind::Event, 1);
    ev.Append(5, "1");
    ev.Append(5, "1"); // one trigger per time
    ev.Append(7, "1");
    ev.Append(9, "1");
    ASSERT_EQ(ev.Count(), 3u);
    std::string v;
    ev.ValueAt(2, v);
    EXPECT_EQ(v, "1");

    CChangeStore r(EValueKind::Real, 64);
    r.AppendReal(0, 1.5);
    r.AppendReal(1, 1.5);
    r.AppendReal(2, 0.1);
    r.AppendReal(2, -3.25);
    ASSERT_EQ(r.Count(), 2u);
    EXPECT_EQ(r.RealAt(1), -3.25);
    r.ValueAt(0, v);
    EXPECT_EQ(v, "1.5");

    // Short values are extended by the dump rules: x and z repeat, others pad 0.
    CChangeStore b(EValueKind::Logic, 6);
    const std::pair<const char*, const char*> ext[] = {{"1", "000001"},  {"x1", "xxxxx1"}, {"Z", "zzzzzz"},
                                                       {"10", "000010"}, {"U1", "0000u1"}, {"", "000000"}};
    SimTime t = 0;
    for (auto [in, want] : ext) {
        b.Append(++t, in);
        b.ValueAt(b.Count() - 1, v);
        EXPECT_EQ(v, want) << in;
        EXPECT_EQ(b.BitAt(b.Count() - 1, 0), want[5]);
    }
    EXPECT_FALSE(b.IsFourState());

    // The same on a wide bus whose block holds x already (two bits a bit).
    CChangeStore w(EValueKind::Logic, 37);
    w.Append(++t, "x");
    for (const char* in : {"z", "x1", "z01x", "10", "xz0z1x0", "1", "zzzzzzzz1", "x0101010101"}) {
        const std::string s(in);
        const char pad = s[0] == 'x' || s[0] == 'z' ? s[0] : '0';
        const std::string want = std::string(37 - s.size(), pad) + s;
        w.Append(++t, in);
        w.ValueAt(w.Count() - 1, v);
        EXPECT_EQ(v, want) << in;
    }
}

// Packing follows each block: one x at the start of a dump must not double
// the value bytes of everything after it.
TEST(ChangeStore, EarlyUnknownCostsOnlyItsBlock)
{
    CChangeStore s(EValueKind::Logic, 16);
    Model m;
    std::mt19937 rng(3);
    s.Append(0, "xxxxxxxxxxxxxxxx");
    m.Append(0, "xxxxxxxxxxxxxxxx");
    for (SimTime t = 1; t <= 2000; ++t) {
        const std::string v = RandomValue(rng, 16, "01");
        s.Append(t, v);
        m.Append(t, v);
    }
    s.Seal();
    ExpectSame(s, m);
    EXPECT_TRUE(s.IsFourState());
    // Two bytes a value plus one a time delta; two bits a bit would need four.
    EXPECT_LT(s.MemoryBytes(), 2000u * 4);
}

// Joined pieces whose blocks start inside a byte, then widen when a value
// needs more bits: found by the reader's differential test with small pieces.
TEST(ChangeStore, JoinsKeepValuesWhenJoinedBlocksWiden)
{
    for (std::uint32_t width : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(width);
        std::mt19937 rng(width);
        for (int trial = 0; trial < 300; ++trial) {
            Model m;
            std::vector<CChangeStore> parts;
            parts.emplace_back(EValueKind::Logic, width);
            SimTime t = 0;
            const int n = 1 + static_cast<int>(rng() % 200);
            for (int i = 0; i < n; ++i) {
                const unsigned r = rng() % 10;
                if (r < 6)
                    t += 1 + static_cast<SimTime>(rng() % 3);
                else if (r == 6)
                    parts.emplace_back(EValueKind::Logic, width);
                const std::string v = RandomValue(rng, width, i % 3 ? "01" : "01xzuwlh-");
                m.Append(t, v);
                parts.back().Append(t, v);
            }
            CChangeStore joined(EValueKind::Logic, width);
            for (auto& p : parts)
                joined.AppendStore(std::move(p));
            ExpectSame(joined, m);
            if (HasFatalFailure())
                return;
        }
    }
}

// Values the reader packs while parsing must land exactly as their text
// would, at every packing a block may have and for shorter or longer values.
namespace {

// A time step for the burst tests: mostly small, now and then the same
// time (a second change at one time) or a gap that needs a long delta.
SimTime NextTime(std::mt19937& rng, SimTime t)
{
    const unsigned r = rng() % 64;
    if (r < 8)
        return t;
    if (r == 8)
        return t + 20000 + static_cast<SimTime>(rng() % 100000); // three-byte delta
    if (r == 9)
        return t + (1 << 22) + static_cast<SimTime>(rng() % 1000); // four bytes
    return t + 1 + static_cast<SimTime>(rng() % 300);
}

} // namespace

TEST(ChangeStore, ScalarBurstsFollowTheAppendRules)
{
    // Long enough for many blocks; states that widen blocks, repeats, and
    // second changes at one time that go back to the value before.
    std::mt19937 rng(5);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        CChangeStore s(EValueKind::Logic, 1);
        Model m;
        std::vector<CChangeStore::BitChange> burst;
        SimTime t = 0;
        char last = '0';
        for (int i = 0; i < 20000; ++i) {
            t = NextTime(rng, t);
            const unsigned r = rng() % 100;
            char c;
            if (r < 3)
                c = "xzXZ"[rng() % 4];
            else if (r == 3 && round >= 2)
                c = "uwlhUWLH-"[rng() % 9];
            else if (r < 10)
                c = last; // a repeat
            else
                c = rng() % 2 ? '1' : '0';
            last = c;
            burst.push_back({t, c});
            m.Append(t, std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c)))));
            if (rng() % 150 == 0) {
                s.AppendBits(burst.data(), burst.size());
                burst.clear();
            }
        }
        s.AppendBits(burst.data(), burst.size());
        ExpectSame(s, m);
        EXPECT_EQ(s.IsFourState(), round < 2);
    }
}

TEST(ChangeStore, PackedValuesMatchTheirText)
{
    const std::uint32_t widths[] = {1, 2, 4, 5, 9, 16, 32, 33, 40, 64, 70};
    // Rare x z and other states; then x z in most blocks (whole blocks at
    // two bits a bit, short texts padded with their x or z).
    struct Mix
    {
        unsigned xzEvery;
        bool others;
    };
    const Mix mixes[] = {{20, true}, {3, false}};
    std::mt19937 rng(11);
    for (const Mix& mix : mixes)
        for (std::uint32_t width : widths) {
            SCOPED_TRACE(width);
            SCOPED_TRACE(mix.xzEvery);
            CChangeStore text(EValueKind::Logic, width);
            CChangeStore packed(EValueKind::Logic, width);
            std::vector<CChangeStore::PackedChange> burst;
            std::vector<std::string> keep; // the texts the burst points at
            keep.reserve(3000);
            SimTime t = 0;
            for (int i = 0; i < 3000; ++i) {
                t = NextTime(rng, t);
                const std::uint32_t len = 1 + static_cast<std::uint32_t>(rng() % (width + 8));
                const unsigned r = rng() % mix.xzEvery;
                // Now and then a state that widens the packing of the block
                // (x and z in either case, or a character that is no state
                // but looks like one to a mask of its low bits).
                const std::string v =
                    RandomValue(rng, len, r == 0 ? "01xzXZ\x11" : (r == 1 && mix.others ? "01u-" : "01"));
                text.Append(t, v);
                CChangeStore::PackedChange c{};
                c.t = t;
                std::uint64_t bits = 0;
                bool binary = len <= 64;
                for (char ch : v) {
                    binary = binary && (ch == '0' || ch == '1');
                    bits = (bits << 1) | static_cast<std::uint64_t>(ch == '1');
                }
                // 0 1 x z as planes: each digit's code, low bits then high bits.
                static const char kFour[] = "01xzXZ";
                std::uint64_t planes = 0;
                bool fourState = len <= 32;
                for (std::uint32_t j = 0; j < len && fourState; ++j) {
                    const char* at = std::strchr(kFour, v[len - 1 - j]);
                    fourState = at != nullptr && *at != 0;
                    const auto idx = fourState ? static_cast<unsigned>(at - kFour) : 0u;
                    const unsigned code = idx < 4 ? idx : idx - 2;
                    planes |= static_cast<std::uint64_t>(code & 1u) << j |
                              static_cast<std::uint64_t>(code >> 1) << (32 + j);
                }
                if (binary) {
                    c.len = len | CChangeStore::kPackedBits;
                    c.bits = bits;
                } else if (fourState && rng() % 2) {
                    c.len = len | CChangeStore::kPackedPlanes;
                    c.bits = planes;
                } else if (len <= sizeof c.inl && rng() % 2) {
                    std::memcpy(c.inl, v.data(), len);
                    c.len = len | CChangeStore::kInlineText;
                } else {
                    keep.push_back(v);
                    c.len = len;
                    c.text = keep.back().c_str();
                }
                burst.push_back(c);
                if (rng() % 24 == 0) {
                    packed.AppendPacked(burst.data(), burst.size());
                    burst.clear();
                }
            }
            packed.AppendPacked(burst.data(), burst.size());
            ASSERT_EQ(packed.Count(), text.Count());
            std::string a, b;
            for (std::size_t i = 0; i < text.Count(); ++i) {
                ASSERT_EQ(packed.TimeAt(i), text.TimeAt(i)) << i;
                packed.ValueAt(i, a);
                text.ValueAt(i, b);
                ASSERT_EQ(a, b) << i;
            }
            EXPECT_FALSE(text.IsFourState() && !packed.IsFourState());
        }
}

namespace {

// Times of the shapes the store packs differently: a clock (one step
// throughout), multiples of a period with gaps, steps of every size up to
// deltas past 2^31 (kept as varints), and second changes at one time.
struct TimeShape
{
    const char* name;
    SimTime (*next)(std::mt19937& rng, SimTime t);
};
const TimeShape kShapes[] = {
    {"clock", [](std::mt19937&, SimTime t) { return t + 5000; }},
    {"periods", [](std::mt19937& rng, SimTime t) { return t + 5000 * static_cast<SimTime>(1 + rng() % 40); }},
    {"mixed", [](std::mt19937& rng,
                 SimTime t) { return rng() % 8 == 0 ? t : t + 1 + static_cast<SimTime>(rng() % 3000); }},
    {"huge",
     [](std::mt19937& rng, SimTime t) {
         // From near the bottom to near the top of the range, now and then.
         if (t < 0 && rng() % 50 == 0)
             return SimTime{0x7FFF0000};
         return t + 1 + static_cast<SimTime>(rng() % 7);
     }},
};

void ExpectLookups(const CChangeStore& s, const Model& m, std::mt19937& rng)
{
    if (m.changes.empty())
        return;
    const SimTime lo = m.changes.front().first, hi = m.changes.back().first;
    for (int k = 0; k < 300; ++k) {
        SimTime t;
        if (k % 3 == 0)
            t = m.changes[rng() % m.changes.size()].first; // on a change
        else
            t = static_cast<SimTime>(
                static_cast<std::uint32_t>(lo) +
                static_cast<std::uint32_t>(rng()) %
                    (static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1));
        auto it = std::upper_bound(m.changes.begin(), m.changes.end(), t,
                                   [](SimTime v, const auto& c) { return v < c.first; });
        const std::size_t at = it == m.changes.begin() ? CChangeStore::npos
                                                       : static_cast<std::size_t>(it - m.changes.begin()) - 1;
        ASSERT_EQ(s.IndexAt(t), at) << t;
        auto lb = std::lower_bound(m.changes.begin(), m.changes.end(), t,
                                   [](const auto& c, SimTime v) { return c.first < v; });
        ASSERT_EQ(s.LowerBound(t), static_cast<std::size_t>(lb - m.changes.begin())) << t;
        CChangeStore::Cursor c(&s);
        c.SeekTime(t);
        ASSERT_EQ(c.Valid(), at != CChangeStore::npos);
        if (c.Valid()) {
            ASSERT_EQ(c.Time(), m.changes[at].first);
        }
    }
}

} // namespace

// Closed blocks are packed (and 1-bit ones of 0 and 1 keep no value bits);
// a sealed or closed store opens its last block again for more changes,
// including a second change at the last time that takes that change away.
TEST(ChangeStore, SealedStoresTakeMoreChangesInEveryTimeShape)
{
    struct Case
    {
        std::uint32_t width;
        const char* alphabet;
    };
    const Case cases[] = {{1, "01"}, {1, "0011x"}, {6, "01"}, {40, "01xz"}};
    std::mt19937 rng(17);
    for (const TimeShape& shape : kShapes)
        for (const Case& cs : cases) {
            SCOPED_TRACE(std::string(shape.name) + " width " + std::to_string(cs.width));
            Model m;
            CChangeStore s(EValueKind::Logic, cs.width);
            std::vector<CChangeStore::BitChange> burst;
            SimTime t = shape.name[0] == 'h' ? -2000000000 : 0;
            std::string last(cs.width, '0');
            for (int i = 0; i < 3000; ++i) {
                t = shape.next(rng, t);
                // Going back to the value before at one time removes a change.
                std::string v = rng() % 4 == 0 && !m.changes.empty() && m.changes.size() >= 2 &&
                                        m.changes.back().first == t
                                    ? m.changes[m.changes.size() - 2].second
                                    : RandomValue(rng, cs.width, cs.alphabet);
                m.Append(t, v);
                if (cs.width == 1 && rng() % 2) {
                    burst.push_back({t, v[0]});
                } else {
                    s.AppendBits(burst.data(), burst.size());
                    burst.clear();
                    s.Append(t, v);
                }
                const unsigned r = rng() % 200;
                if (r < 3) {
                    s.AppendBits(burst.data(), burst.size());
                    burst.clear();
                    if (r == 0)
                        s.Seal();
                    else
                        s.Close();
                    // A second change at the sealed last time, back to the value before.
                    if (r == 2 && m.changes.size() >= 2) {
                        const std::string before = m.changes[m.changes.size() - 2].second;
                        m.Append(m.changes.back().first, before);
                        s.Append(s.LastTime(), before);
                    }
                }
            }
            s.AppendBits(burst.data(), burst.size());
            ExpectSame(s, m);
            s.Seal();
            ExpectSame(s, m);
            ExpectLookups(s, m, rng);
        }
}

// Joining parts that were closed or sealed, as the reader's chunks are:
// blocks copied as they stand, toggling ones among them.
TEST(ChangeStore, JoinsOfClosedPartsKeepEveryChange)
{
    std::mt19937 rng(23);
    for (const TimeShape& shape : kShapes)
        for (std::uint32_t width : {1u, 5u}) {
            SCOPED_TRACE(std::string(shape.name) + " width " + std::to_string(width));
            Model m;
            std::vector<CChangeStore> parts;
            parts.emplace_back(EValueKind::Logic, width);
            SimTime t = shape.name[0] == 'h' ? -2000000000 : 0;
            for (int i = 0; i < 4000; ++i) {
                t = shape.next(rng, t);
                if (rng() % 300 == 0) {
                    // A part ends; it may be closed or sealed before the join.
                    if (rng() % 2)
                        parts.back().Close();
                    else
                        parts.back().Seal();
                    parts.emplace_back(EValueKind::Logic, width);
                }
                const std::string v = RandomValue(rng, width, i < 200 ? "01x" : "01");
                m.Append(t, v);
                parts.back().Append(t, v);
            }
            CChangeStore joined(EValueKind::Logic, width);
            joined.Append(-2100000000, std::string(width, 'z')); // room taken: no swap
            m.changes.insert(m.changes.begin(), {-2100000000, std::string(width, 'z')});
            for (auto& p : parts)
                joined.AppendStore(std::move(p));
            ExpectSame(joined, m);
            joined.Seal();
            ExpectSame(joined, m);
            ExpectLookups(joined, m, rng);
            // Run reads agree with the value reads across packings.
            CChangeStore::Cursor c(&joined);
            c.Seek(0);
            std::vector<SimTime> times(97);
            std::vector<std::uint64_t> codes(97 * CChangeStore::Cursor::CodeWords(width));
            std::size_t at = 0;
            while (std::size_t n = c.Read(times.data(), codes.data(), times.size())) {
                for (std::size_t k = 0; k < n; ++k, ++at) {
                    ASSERT_EQ(times[k], m.changes[at].first) << at;
                    const std::string& v = m.changes[at].second;
                    for (std::uint32_t j = 0; j < width; ++j) {
                        const unsigned code = (codes[k] >> (4 * j)) & 15;
                        ASSERT_EQ("01xz"[code], v[width - 1 - j]) << at;
                    }
                }
            }
            EXPECT_EQ(at, m.changes.size());
        }
}

// One x early, then 0/1 changes in runs shorter than a block (as a read on
// many threads appends them): the blocks after the x go back to toggling
// and keep no value bits.
TEST(ChangeStore, ShortRunsAfterAnUnknownGoBackToToggling)
{
    CChangeStore s(EValueKind::Logic, 1);
    Model m;
    s.Append(0, "x");
    m.Append(0, "x");
    std::vector<CChangeStore::BitChange> run;
    SimTime t = 0;
    for (int i = 0; i < 20000; ++i) {
        t += 10;
        const char c = i % 2 ? '1' : '0';
        run.push_back({t, c});
        m.Append(t, std::string(1, c));
        if (run.size() == 50) {
            s.AppendBits(run.data(), run.size());
            run.clear();
        }
    }
    s.AppendBits(run.data(), run.size());
    s.Seal();
    ExpectSame(s, m);
    EXPECT_LE(s.Parts().values, 2u * 128 * 2 / 8); // the block with the x and the one after it
}

// A burst that fills the open block closes it in one go: from the deltas it
// holds and the burst's, with a delta too long for packed fields in either
// part, and with values that widen the block or toggle.
TEST(ChangeStore, BurstsThatCloseTheOpenBlockKeepEveryChange)
{
    struct Case
    {
        int held;   // changes in the open block before the burst
        int longAt; // the change (from the first) after a delta of 2^31 and more; -1: none
        char odd;   // a state among the burst's 0 and 1; 0: none
    };
    const Case cases[] = {{100, -1, 0},    {100, 50, 0},    {100, 110, 0}, {1, -1, 0},
                          {100, 120, 'x'}, {127, 130, 'z'}, {60, 70, 'u'}, {100, -1, 'x'}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.held * 1000 + cs.longAt);
        CChangeStore s(EValueKind::Logic, 1);
        Model m;
        std::vector<CChangeStore::BitChange> burst;
        SimTime t = -2000000000;
        for (int i = 0; i < 400; ++i) {
            // (The long delta shares no divisor with 3, and its field needs 32 bits.)
            t = static_cast<SimTime>(static_cast<std::uint32_t>(t) + (i == cs.longAt ? 2147483650u : 3u));
            const char c = cs.odd && i == cs.held + 10 ? cs.odd : (i % 2 ? '1' : '0');
            m.Append(t, std::string(1, c));
            if (i < cs.held)
                s.Append(t, std::string(1, c));
            else
                burst.push_back({t, c});
        }
        s.AppendBits(burst.data(), burst.size());
        ExpectSame(s, m);
        s.Seal();
        ExpectSame(s, m);
        if (!cs.odd) {
            EXPECT_LE(s.Parts().values, 2u); // every block toggles
        }
    }
}
