// Value texts: radix formatting with unknown bits, state strings, mnemonics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "nsim/core/Group.h"
#include "nsim/core/Signal.h"

using namespace NSim;

// Octal and hex digits are cut from the right end of the value, so the leftmost digit may cover
// fewer bits than the others. "00001010" splits into 00, 001 and 010 and reads "012" in octal,
// while hex splits it into 0000 and 1010 and reads "0A".
TEST(SignalValueText, RadixTable)
{
    struct Case
    {
        const char* bits;
        int radix;
        // The signed rows are all decimal: eight ones read 255 unsigned and -1 as two's
        // complement, and "10000000" reads -128.
        bool isSigned;
        const char* text;
    } cases[] = {
        {"00001010", eRadixBinary, false, "00001010"},
        {"0x1z", eRadixBinary, false, "0X1Z"},
        {"00001010", eRadixOctal, false, "012"},
        {"00001010", eRadixHex, false, "0A"},
        {"11111111", eRadixDecimal, false, "255"},
        {"11111111", eRadixDecimal, true, "-1"},
        {"10000000", eRadixDecimal, true, "-128"},
        {"0100000101000010", eRadixAscii, false, "AB"},
        {"xxxx0001", eRadixHex, false, "X1"},
        {"zzzz0001", eRadixHex, false, "Z1"},
        {"x0010001", eRadixHex, false, "X1"},
        {"zzzzzzzz", eRadixDecimal, false, "Z"},
        {"0000000x", eRadixDecimal, false, "X"},
        // Wider than 64 bits still converts exactly.
        {"10000000000000000000000000000000000000000000000000000000000000000000", eRadixDecimal, false,
         "147573952589676412928"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSignal::FormatValue(c.bits, c.radix, c.isSigned), c.text)
            << c.bits << " radix " << c.radix;
}

// A digit of unknown bits shows the state's letter only when its bits agree;
// a top digit shorter than the radix counts only its own bits.
TEST(SignalValueText, UnknownBitsInEveryRadix)
{
    struct Case
    {
        const char* bits;
        // Binary keeps one letter per bit, octal and hex judge each digit by its own bits, and
        // decimal judges the whole value at once. "wwww1010" splits into ww, ww1 and 010 in octal,
        // giving W, X and 2, but into wwww and 1010 in hex, giving W and A.
        const char *bin, *oct, *hex, *dec;
    } cases[] = {
        {"uuuu", "UUUU", "UU", "U", "U"},           {"zzzzzz", "ZZZZZZ", "ZZ", "ZZ", "Z"},
        {"--------", "--------", "---", "--", "-"}, {"LLLLHHHH", "LLLLHHHH", "LXH", "LH", "X"},
        {"zwlh", "ZWLH", "ZX", "X", "X"},           {"-hl-", "-HL-", "-X", "X", "X"},
        {"1uuu", "1UUU", "1U", "X", "X"},           {"hh0000", "HH0000", "X0", "H0", "X"},
        {"wwww1010", "WWWW1010", "WX2", "WA", "X"}, {"xxxx0001", "XXXX0001", "XX1", "X1", "X"},
        {"0x1z", "0X1Z", "0X", "X", "X"},           {"10000000", "10000000", "200", "80", "128"},
    };
    // Every row is formatted as unsigned here, which is why "10000000" must read 128 in decimal.
    for (const Case& c : cases) {
        EXPECT_EQ(CSignal::FormatValue(c.bits, eRadixBinary, false), c.bin) << c.bits;
        EXPECT_EQ(CSignal::FormatValue(c.bits, eRadixOctal, false), c.oct) << c.bits;
        EXPECT_EQ(CSignal::FormatValue(c.bits, eRadixHex, false), c.hex) << c.bits;
        EXPECT_EQ(CSignal::FormatValue(c.bits, eRadixDecimal, false), c.dec) << c.bits;
    }
    // Signed decimal follows the same rule; an empty value stays empty.
    EXPECT_EQ(CSignal::FormatValue("uuuu", eRadixDecimal, true), "U");
    // One unknown bit is enough to make the whole number unknown, even though the sign bit is
    // known.
    EXPECT_EQ(CSignal::FormatValue("1x00", eRadixDecimal, true), "X");
    EXPECT_EQ(CSignal::FormatValue("", eRadixHex, false), "");
}

// The text must be as short as possible and still parse to the same double. 0.1 + 0.2 needs all
// its digits because "0.3" would parse to a neighbouring double.
TEST(SignalValueText, RealsInTheirShortestExactForm)
{
    struct Case
    {
        double v;
        const char* text;
    } cases[] = {
        {0.1, "0.1"}, {3.3e-9, "3.3e-09"}, {-1.5e-300, "-1.5e-300"},           {2.5, "2.5"}, {100.0, "100"},
        {0.0, "0"},   {1e300, "1e+300"},   {0.1 + 0.2, "0.30000000000000004"}, // needs every digit to read
                                                                               // back
    };
    for (const Case& c : cases) {
        const std::string text = CSignal::FormatReal(c.v);
        EXPECT_EQ(text, c.text);
        // The comparison is exact on purpose. A tolerance would hide a text that is one digit too
        // short.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.v) << text;
    }
}

TEST(SignalValueText, StateStringsAtTheCursor)
{
    CSdsGroup group;
    // Signed display is turned off first so that 11110000 reads as 240; the same bits are read
    // again as signed further down.
    group.SetSignedData(false);
    CSignal* bus = group.AddSignalInRow("d<7:0>", CSignal::eKindEditable, 0, "-d");
    ASSERT_NE(bus, nullptr);
    bus->AddEvent(10, "11110000");
    bus->AddEvent(20, "xxxx0000");
    // The radix changes only how the value is shown. The bits asked for with argument 0 stay
    // "11110000" afterwards.
    bus->SetRadix(eRadixHex);

    group.SetTime(5); // before the first event
    // No value is in effect before time 10, so the state string fills the bus width with one N per
    // bit, while the event text is empty.
    EXPECT_EQ(bus->GetStateString(0), "NNNNNNNN");
    EXPECT_EQ(bus->GetEventText(), "");
    group.SetTime(15);
    EXPECT_EQ(bus->GetStateString(0), "11110000");
    // Argument 0 gives the raw bits, 1 gives the signal's own radix, and a radix constant
    // overrides that radix for one call.
    EXPECT_EQ(bus->GetStateString(1), "F0");
    EXPECT_EQ(bus->GetEventText(), "F0");
    EXPECT_EQ(bus->GetStateString(eRadixDecimal), "240");
    group.SetSignedData(true);
    // The group's setting reaches a signal that already exists: 240 - 256 = -16. The cursor has
    // not moved, so only the interpretation differs.
    EXPECT_EQ(bus->GetStateString(eRadixDecimal), "-16");
    group.SetTime(25);
    EXPECT_EQ(bus->GetEventText(), "X0");

    CSignal* bit = group.AddSignalInRow("b", CSignal::eKindEditable, 1, "-d");
    bit->AddEvent(0, State::HighZ);
    bit->AddEvent(5, State::Valid);
    group.SetTime(0);
    EXPECT_EQ(bit->GetStateString(0), "Z");
    group.SetTime(6);
    // The letter for this state is a lower case v, unlike the upper case Z above.
    EXPECT_EQ(bit->GetStateString(0), "v");
}

TEST(SignalValueText, EnumeratedTextsStayAsGiven)
{
    // This signal belongs to no group, so its cursor is set on the signal itself instead of
    // through the group.
    CSignal e("state", CSignal::eKindEditable | CSignal::eKindEnumerated);
    EXPECT_EQ(e.GetSignalType(), CSignal::eTypeEnumerated);
    e.AddEvent(0, "IDLE");
    e.AddEvent(10, "101"); // bits on an enumerated signal are a name too
    e.SetRadix(eRadixHex);
    e.SetTime(0);
    EXPECT_EQ(e.GetStateString(1), "IDLE");
    e.SetTime(10);
    EXPECT_EQ(e.GetStateString(0), "101");
    EXPECT_TRUE(isValueCode(e.GetState()));
}

TEST(SignalValueText, MnemonicsReplaceValuesWhenOn)
{
    CSdsGroup group;
    CSignal* s = group.AddSignalInRow("st<1:0>", CSignal::eKindEditable, 0, "-d");
    s->AddEvent(0, "00");
    s->AddEvent(10, "10");
    s->AddEvent(20, "11");
    // The values may be written in different notations: "0" matches bits 00, "h'2" matches 10 and
    // "b'11" matches 11. The table finds its signal by the name in the third argument, so nothing
    // has to be called on the signal to attach it.
    group.AddMnemonicTable({"IDLE", "RUN", "DONE"}, {"0", "h'2", "b'11"}, {"st<1:0>"}, "states");
    ASSERT_TRUE(s->HasMnemonicTable());
    EXPECT_EQ(s->GetMnemonicTableName(), "states");

    s->SetTime(10);
    EXPECT_EQ(s->GetEventText(), "10"); // mnemonics off
    s->SetMnemonicState(1);
    const char* expected[] = {"IDLE", "RUN", "DONE"};
    for (int i = 0; i < 3; ++i) {
        // The cursor steps through 0, 10 and 20, exactly the event times, so each pass sees the
        // value that starts there.
        s->SetTime(i * 10);
        EXPECT_EQ(s->GetEventText(), expected[i]);
        EXPECT_EQ(s->GetStateString(0).size(), 2u); // bits for the comparison, never the name
    }
    std::vector<std::string> names;
    group.GetMnemonicNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"states"});
}

TEST(SignalValueText, StateTableShapes)
{
    CSignal bit("b");
    CSignal bus("d<3:0>");
    struct Case
    {
        unsigned code;
        // A one-bit signal and a bus get different shapes only for 1, 0, H, L and -, which a bus
        // draws with shape 6. The numeric rows sit at the edges of ranges: 1000 and 19999 share
        // shape 11, while 20000 and 65535 share shape 6.
        int bitShape, busShape;
    } cases[] = {
        {'1', 0, 6},   {'0', 1, 6},   {'Z', 2, 2},   {'X', 4, 4},   {'U', 8, 8},    {'N', 3, 3},
        {'v', 6, 6},   {'i', 8, 8},   {'$', 15, 15}, {'(', 13, 13}, {1000, 11, 11}, {19999, 11, 11},
        {20000, 6, 6}, {65535, 6, 6}, {'H', 0, 6},   {'L', 1, 6},   {'-', 19, 6},   {'W', 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bit.GetStateMap().GetStateWave(c.code), c.bitShape) << c.code;
        EXPECT_EQ(bus.GetStateMap().GetStateWave(c.code), c.busShape) << c.code;
    }
    // Every 16-bit code must map to a shape from 0 to 19, including codes that have no row above.
    // The assertion stops at the first bad code instead of reporting thousands.
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const int w = bit.GetStateMap().GetStateWave(code);
        ASSERT_TRUE(w >= 0 && w <= 19) << code;
    }
}
