// Reading runs of changes as state codes gives what the cursor's one-change
// calls give, over every packing, block edge and joined chunk.
#include "nsim/store/ChangeStore.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using NSim::CChangeStore;
using NSim::EValueKind;
using NSim::SimTime;

namespace {

// The position in this string is the state's code, so '0' is 0, 'x' is 2 and '-' is 8. Both
// CodesText and the random values below depend on this order.
const char kStates[] = "01xzuwlh-";

// Sixteen four-bit codes go into a word, lowest bits first, and code 0 belongs to the last
// character of the text. With width 17, j = 16 is the low four bits of codes[1] and becomes s[0].
// A code above 8 turns into '?', which matches no value text.
std::string CodesText(const std::uint64_t* codes, std::uint32_t width)
{
    std::string s(width, '?');
    for (std::uint32_t j = 0; j < width; ++j) {
        const unsigned c = static_cast<unsigned>(codes[j / 16] >> (4 * (j % 16))) & 15;
        s[width - 1 - j] = c < 9 ? kStates[c] : '?';
    }
    return s;
}

// Reads the store in runs of n from index start on and checks each change
// against the cursor's own time and value.
void ExpectRunsMatch(const CChangeStore& s, std::size_t start, std::size_t n)
{
    const std::uint32_t words = CChangeStore::Cursor::CodeWords(s.Width());
    std::vector<SimTime> times(n);
    std::vector<std::uint64_t> codes(n * words);
    CChangeStore::Cursor run(&s), one(&s);
    run.Seek(start);
    one.Seek(start);
    std::string v;
    std::size_t i = start;
    while (run.Valid()) {
        // A run may be shorter than n, so everything below counts by got.
        const std::size_t got = run.Read(times.data(), codes.data(), n);
        // Without this check a Read that gave nothing while the cursor stays valid would loop
        // forever. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_GT(got, 0u);
        ASSERT_LE(got, n);
        for (std::size_t k = 0; k < got; ++k, ++i) {
            ASSERT_TRUE(one.Valid()) << i;
            ASSERT_EQ(times[k], one.Time()) << i;
            one.Value(v);
            ASSERT_EQ(CodesText(&codes[k * words], s.Width()), v) << i;
            one.Next();
        }
        ASSERT_EQ(run.Valid(), i < s.Count());
        if (run.Valid()) {
            ASSERT_EQ(run.Index(), i);
            ASSERT_EQ(run.Time(), s.TimeAt(i));
        }
    }
    ASSERT_EQ(i, s.Count());
    EXPECT_EQ(run.Read(times.data(), codes.data(), n), 0u);
}

} // namespace

TEST(CursorRead, RunsGiveTheCursorsTimesAndValues)
{
    std::mt19937 rng(7);
    for (std::uint32_t width : {1u, 2u, 5u, 16u, 17u, 40u, 64u, 70u}) {
        SCOPED_TRACE("width " + std::to_string(width));
        // Stretches of two, four and nine states, so that blocks of every
        // packing follow one another.
        CChangeStore whole(EValueKind::Logic, width);
        std::vector<CChangeStore> parts;
        parts.emplace_back(EValueKind::Logic, width);
        SimTime t = 0;
        for (int i = 0; i < 1500; ++i) {
            // The 1500 changes come in stretches of 150: two states for i up to 149, nine up to
            // 299, four up to 449, then again from two.
            const int alphabet = (i / 150) % 3 == 0 ? 2 : (i / 150) % 3 == 1 ? 9 : 4;
            std::string v(width, '0');
            for (char& c : v)
                c = kStates[rng() % alphabet];
            // The step is at least 1, so no two changes share a time. Every 97th one may be as
            // long as 300000.
            t += 1 + static_cast<SimTime>(rng() % (i % 97 == 0 ? 300000 : 4));
            whole.Append(t, v);
            // A new chunk starts before about one change in forty and gets that change at once, so
            // no later chunk stays empty.
            if (rng() % 40 == 0)
                parts.emplace_back(EValueKind::Logic, width);
            parts.back().Append(t, v);
        }
        whole.Seal();
        // Joined chunks may start their values inside a byte.
        CChangeStore joined(EValueKind::Logic, width);
        for (CChangeStore& p : parts)
            joined.AppendStore(std::move(p));
        for (const CChangeStore* s : {&whole, &joined}) {
            // 5000 is more than the 1500 changes, so that run asks for the whole store at once.
            for (std::size_t n : {1u, 7u, 64u, 65u, 5000u})
                ExpectRunsMatch(*s, 0, n);
            ExpectRunsMatch(*s, 63, 64);
            ExpectRunsMatch(*s, 130, 3);
            // Ten changes are asked for where only the last one is left.
            ExpectRunsMatch(*s, s->Count() - 1, 10);
        }
    }
}

TEST(CursorRead, NothingFromAnInvalidCursorOrAStoreOfOtherValues)
{
    SimTime times[4];
    std::uint64_t codes[4];
    CChangeStore logic(EValueKind::Logic, 1);
    // The store is still empty, so Seek(0) finds no change to stand on.
    CChangeStore::Cursor none(&logic);
    none.Seek(0);
    EXPECT_EQ(none.Read(times, codes, 4), 0u);
    logic.Append(5, "1");
    CChangeStore::Cursor c(&logic);
    c.Seek(0);
    // Asking for no changes must not move the cursor; the next Read still gets the change at time
    // 5.
    EXPECT_EQ(c.Read(times, codes, 0), 0u);
    EXPECT_TRUE(c.Valid());
    EXPECT_EQ(c.Read(times, codes, 4), 1u);
    EXPECT_EQ(times[0], 5);
    EXPECT_EQ(codes[0], 1u);
    EXPECT_FALSE(c.Valid());

    CChangeStore real(EValueKind::Real, 64);
    real.AppendReal(1, 2.5);
    CChangeStore::Cursor r(&real);
    r.Seek(0);
    // A store of reals has no state codes to give, and the refused Read leaves the cursor where it
    // was.
    EXPECT_EQ(r.Read(times, codes, 4), 0u);
    EXPECT_TRUE(r.Valid());
}
