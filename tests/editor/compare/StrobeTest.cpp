// What one strobe reads and how its result carries over the strobes after
// it: wide buses, don't-care positions, values before the first change,
// buses of two widths, many changes between strobes and a strobe window that
// reaches over several strobes.
#include "CompareFixture.h"

#include <sstream>

#include "compare/SimCompare.h"

namespace {

// The mismatch and unstable records of a log, in order.
std::string records(const std::string& log)
{
    // Header lines start with # and the totals with "Number", so these two prefixes pick out just
    // the records. Each line gets its newline back, which getline removed.
    std::istringstream in(logBody(log));
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Mismatch", 0) == 0 || line.rfind("Output", 0) == 0)
            out += line + "\n";
    return out;
}

std::string bits(char c, int n)
{
    // n must not be negative: the cast would turn it into a huge length.
    return std::string(static_cast<std::size_t>(n), c);
}

// A 1-bit signal that toggles every nanosecond up to end, inverted from
// flipFrom to flipTo.
std::string toggles(int end, int flipFrom, int flipTo)
{
    // The value is the parity of t, inverted for flipFrom <= t < flipTo, so equal bounds such as
    // 0, 0 invert nothing. The closing time stamp carries no change and just sets where the data
    // ends.
    std::string s;
    for (int t = 0; t < end; ++t) {
        const bool flip = t >= flipFrom && t < flipTo;
        s += "#" + std::to_string(t) + "\n" + std::to_string((t % 2) ^ (flip ? 1 : 0)) + "!\n";
    }
    return s + "#" + std::to_string(end) + "\n";
}

} // namespace

// Runs each pair of dumps with default arguments, strobes at 90, 190, 290 and 390, and compares
// the complete list of records, so an extra record fails as surely as a lost one.
TEST(CompareStrobes, RecordsOfEachKindOfValue)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> goldenVars;
        std::string golden;
        std::vector<std::string> compareVars;
        std::string compare;
        std::string expected;
    };
    const std::string zeros39 = bits('0', 39), zeros16 = bits('0', 16);
    // Short bus values are filled with zeros on the left, so b0 is 40 zeros. A signal without a
    // value yet reads as N in each position, and N is no don't-care on the golden side. For the
    // two widths, X01 against 01 pairs X with 0 and then 0 with 1, which differs; lined up from
    // the right, the bits would have agreed. In the toggling case the strobe at 290 is even, so
    // golden is 0 and the inverted side 1, while the other strobes lie outside 200 to 300.
    const Case cases[] = {
        {"a 40-bit bus differing in its top bit",
         {"40 bus"},
         "#0\nb0 !\n#400\n",
         {"40 bus"},
         "#0\nb0 !\n#150\nb1" + zeros39 + " !\n#250\nb0 !\n#400\n",
         "Mismatch for \"/top/bus\" at Time 190 -- Simulated (1" + zeros39 + ") Expected (0" + zeros39 +
             ")\n"},
        {"don't-care positions of wide buses; z is none",
         {"20 dc", "17 z"},
         "#0\nb-xuw" + zeros16 + " !\nbz" + zeros16 + " \"\n#200\n",
         {"20 dc", "17 z"},
         "#0\nb1111" + zeros16 + " !\nbx" + zeros16 + " \"\n#200\n",
         "Mismatch for \"/top/z\" at Time 90 -- Simulated (X" + zeros16 + ") Expected (Z" + zeros16 +
             ")\nMismatch for \"/top/z\" at Time 190 -- Simulated (X" + zeros16 + ") Expected (Z" + zeros16 +
             ")\n"},
        {"no value yet on either side",
         {"2 late", "1 early"},
         "#0\n0\"\n#150\nb01 !\n#200\n",
         {"2 late", "1 early"},
         "#0\nb01 !\n#120\n0\"\n#200\n",
         "Mismatch for \"/top/late\" at Time 90 -- Simulated (01) Expected (NN)\n"
         "Mismatch for \"/top/early\" at Time 90 -- Simulated (N) Expected (0)\n"},
        {"one name of two widths lines up from the left",
         {"3 w"},
         "#0\nbx01 !\n#100\n",
         {"2 w"},
         "#0\nb01 !\n#100\n",
         "Mismatch for \"/top/w\" at Time 90 -- Simulated (01) Expected (X01)\n"},
        {"hundreds of changes between strobes",
         {"1 fast"},
         toggles(400, 0, 0),
         {"1 fast"},
         toggles(400, 200, 300),
         "Mismatch for \"/top/fast\" at Time 290 -- Simulated (1) Expected (0)\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh arguments for each case; the file names repeat, so each case overwrites the dumps
        // of the one before.
        SCompareArgs a;
        a.golden = dir.file("golden.vcd");
        a.compare = dir.file("compare.vcd");
        a.log = dir.file("run.log");
        writeAll(a.golden, vcdText(c.goldenVars, c.golden));
        writeAll(a.compare, vcdText(c.compareVars, c.compare));
        const SCompareResult r = runCompare(a);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(records(a.log), c.expected);
    }
}

// With a width of 250 the strobe at 290 reaches to 540, the one at 390 to 640 and the one at 490
// to 740, so all three cover the change at 500. The strobe at 190 ends at 440 and the one at 590
// starts too late. The record names the time of the change, not of the strobe, hence three equal
// lines.
TEST(CompareStrobes, AWindowWiderThanACycleMarksEachStrobeBeforeTheChange)
{
    TempDir dir;
    SCompareArgs a;
    a.golden = dir.file("golden.vcd");
    a.compare = dir.file("compare.vcd");
    a.log = dir.file("run.log");
    // Both sides share one body, so there are no mismatches and what is logged comes from the
    // window alone. Data up to 800 gives 8 cycles.
    const std::string body = "#0\n0!\n#500\n1!\n#800\n";
    writeAll(a.golden, vcdText({"1 a"}, body));
    writeAll(a.compare, vcdText({"1 a"}, body));
    a.mode = NWave::SimCompWindow;
    a.width = 250;
    const SCompareResult r = runCompare(a);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.comparisons, 8);
    EXPECT_EQ(r.mismatches, 0);
    EXPECT_EQ(r.unstable, 3);
    EXPECT_EQ(records(a.log), "Output is unstable for \"/top/a\" at Time 500\n"
                              "Output is unstable for \"/top/a\" at Time 500\n"
                              "Output is unstable for \"/top/a\" at Time 500\n");
}
