/*
 * Pins down the conversions between numbers, the digits a user types and the bit strings of a
 * signal. Parsing and formatting of long values are checked against each other as inverses, and
 * the same is done for bit strings wider than 64 bits. Typed text goes through a filter that drops
 * characters the radix does not allow. Most checks are tables of cases walked by one loop, with
 * the input text streamed into the failure message so that a broken row can be found.
 */
#include "nsim/util/NumberUtil.h"

#include <gtest/gtest.h>

#include <climits>

using namespace NSim;

TEST(VecNumber, ReadsEveryRadixWord)
{
    struct Case
    {
        const char* text;
        const char* radix;
        long value;
    };
    // Parsing is lenient. It stops at the first character that is no digit, so "12x4" gives 12,
    // and an unknown radix word falls back to decimal. Decimal overflow clamps to LONG_MAX or
    // LONG_MIN, but sixteen hex F digits are taken as a 64-bit pattern and give -1. In ascii each
    // character adds a byte: 'A' is 0x41 and 'B' is 0x42, which gives 0x4142.
    const Case cases[] = {
        {"42", "dec", 42},
        {" -17 ", "dec", -17},
        {"", "dec", 0},
        {"ff", "hex", 255},
        {"FF", "HEX", 255},
        {"777", "oct", 511},
        {"1011", "bin", 11},
        {"12x4", "dec", 12},
        {"-ff", "hex", -255},
        {"FFFFFFFFFFFFFFFF", "hex", -1},
        {"99999999999999999999", "dec", LONG_MAX},
        {"-99999999999999999999", "dec", LONG_MIN},
        {"10", "nonsense", 10},
        {"AB", "ascii", 0x4142},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vecGetNumber(c.text, c.radix), c.value) << c.text << " " << c.radix;
}

TEST(VecNumber, FormatsAndRoundTripsThroughEveryRadix)
{
    EXPECT_EQ(vecGetStringNumber(255, "hex", 0, 0), "FF");
    EXPECT_EQ(vecGetStringNumber(5, "bin", 0, 1), "101");
    EXPECT_EQ(vecGetStringNumber(8, "oct", 0, 1), "10");
    EXPECT_EQ(vecGetStringNumber(-12, "dec", 0, 1), "-12");
    // A width of 8 keeps the low eight bits of -1, which are 0xFF, so the unsigned result is FF in
    // hex and 255 in decimal.
    EXPECT_EQ(vecGetStringNumber(-1, "hex", 8, 0), "FF");
    EXPECT_EQ(vecGetStringNumber(-1, "dec", 8, 0), "255");
    // A width also pads: 3 is 11 in binary and gets four leading zeros to fill six digits.
    EXPECT_EQ(vecGetStringNumber(3, "bin", 6, 0), "000011");
    EXPECT_EQ(vecGetStringNumber(0, "dec", 0, 1), "0");
    // LONG_MIN has no positive counterpart in a long, so formatting must not simply negate the
    // value first. The expected text assumes a 64-bit long.
    EXPECT_EQ(vecGetStringNumber(LONG_MIN, "dec", 0, 1), "-9223372036854775808");

    // The generator dialogs' radix buttons rewrite a field through these two.
    for (long v : {0L, 1L, 7L, 100L, -100L, 123456789L, LONG_MAX, LONG_MIN})
        for (const char* r : {"bin", "oct", "dec", "hex"})
            EXPECT_EQ(vecGetNumber(vecGetStringNumber(v, r, 0, 1), r), v) << v << " " << r;
}

TEST(VecNumber, ValidateRemovesWhatTheRadixForbidsButKeepsBlanks)
{
    struct Case
    {
        const char* text;
        const char* radix;
        int isSigned;
        const char* out;
        int changed;
    };
    // A minus sign survives only when signed and at the start of a blank-separated number, so "-5
    // -6" stays whole while "5-6" becomes "56".
    const Case cases[] = {
        {"10 20  30", "dec", 1, "10 20  30", 0}, // edge time lists are split at blanks later
        {"1a0 2b", "dec", 1, "10 2", 1},
        {"-5 -6", "dec", 1, "-5 -6", 0},
        {"-5 -6", "dec", 0, "5 6", 1},
        {"5-6", "dec", 1, "56", 1},
        {"dEaDg", "hex", 1, "dEaD", 1},
        {"1029", "bin", 1, "10", 1},
        {"789", "oct", 1, "7", 1},
        {"", "dec", 1, "", 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes a call that never writes the flag fail, since both 0 and 1 are
        // valid answers.
        int changed = -1;
        EXPECT_EQ(vecValidateNumber(c.text, c.radix, changed, c.isSigned), c.out) << c.text;
        EXPECT_EQ(changed, c.changed) << c.text;
    }
}

TEST(BinaryText, TypedValuesBecomeBitsOfTheSignalWidth)
{
    struct Case
    {
        const char* text;
        int width;
        int radix;
        const char* bits; // null: refused
    };
    // A value is refused when it does not fit: "1A5" needs a ninth bit, while the extra zero digit
    // of "0A5" does no harm. A leading x or z fills all bits up to the width, other digits are
    // extended with 0. Decimal accepts both the signed and unsigned range, so eight bits take -128
    // to 255, negatives as two's complement.
    const Case cases[] = {
        {"A5", 8, eRadixHex, "10100101"},
        {"5", 8, eRadixHex, "00000101"},
        {"0A5", 8, eRadixHex, "10100101"},
        {"1A5", 8, eRadixHex, nullptr},
        {"x", 8, eRadixHex, "xxxxxxxx"},
        {"z1", 8, eRadixHex, "zzzz0001"},
        {"17", 6, eRadixOctal, "001111"},
        {"255", 8, eRadixDecimal, "11111111"},
        {"256", 8, eRadixDecimal, nullptr},
        {"-1", 8, eRadixDecimal, "11111111"},
        {"-128", 8, eRadixDecimal, "10000000"},
        {"-129", 8, eRadixDecimal, nullptr},
        {"12345678901234567890123", 80, eRadixDecimal,
         "00000010100111010100001010110110010011100111011001110001010000100100010011001011"},
        {"101", 5, eRadixBinary, "00101"},
        {"x01", 5, eRadixBinary, "xxx01"},
        {"Z", 3, eRadixBinary, "zzz"},
        {"111", 2, eRadixBinary, nullptr},
        {"012", 3, eRadixBinary, nullptr},
        {"A", 8, eRadixAscii, "01000001"},
        {"AB", 8, eRadixAscii, nullptr},
        {"", 4, eRadixHex, nullptr},
        {"G", 4, eRadixHex, nullptr},
    };
    for (const Case& c : cases) {
        // The marker text shows that a refused conversion leaves the caller's string as it was.
        std::string bits = "untouched";
        const int ok = qvNumToBinary(bits, c.text, c.width, c.radix);
        if (c.bits) {
            EXPECT_EQ(ok, 1) << c.text;
            EXPECT_EQ(bits, c.bits) << c.text;
        } else {
            EXPECT_EQ(ok, 0) << c.text;
            EXPECT_EQ(bits, "untouched") << c.text;
        }
    }
}

TEST(BinaryText, BitsShowInEveryRadixWithUnknowns)
{
    struct Case
    {
        const char* bits;
        int radix;
        int isSigned;
        const char* text;
    };
    // Bits are grouped from the right, so 100101 in octal is 100 and 101, giving 45. One x in a
    // group turns that digit into X: 1x10 0101 reads X5. Decimal has no groups, so a single x
    // makes the whole result X. Ascii shows an unprintable byte as a dot.
    const Case cases[] = {
        {"10100101", eRadixHex, 0, "A5"},
        {"0101", eRadixHex, 0, "5"},
        {"100101", eRadixOctal, 0, "45"},
        {"1x100101", eRadixHex, 0, "X5"},
        {"zzzz0101", eRadixHex, 0, "Z5"},
        {"zz", eRadixOctal, 0, "Z"},
        {"11111111", eRadixDecimal, 0, "255"},
        {"11111111", eRadixDecimal, 1, "-1"},
        {"10000000", eRadixDecimal, 1, "-128"},
        {"0111", eRadixDecimal, 1, "7"},
        {"01x1", eRadixDecimal, 0, "X"},
        {"zzzz", eRadixDecimal, 0, "Z"},
        {"0100000101000010", eRadixAscii, 0, "AB"},
        {"00000001", eRadixAscii, 0, "."},
        {"X01", eRadixBinary, 0, "x01"},
        {"", eRadixHex, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvBinaryToNum(c.bits, c.radix, c.isSigned), c.text) << c.bits << " radix " << c.radix;

    // Wider than 64 bits in decimal, both ways.
    std::string bits;
    // The value needs 74 bits, so neither direction can go through a 64-bit integer. ASSERT stops
    // here on failure because the next line reads the bits.
    ASSERT_EQ(qvNumToBinary(bits, "12345678901234567890123", 80, eRadixDecimal), 1);
    EXPECT_EQ(qvBinaryToNum(bits, eRadixDecimal, 0), "12345678901234567890123");
    ASSERT_EQ(qvNumToBinary(bits, "-12345678901234567890123", 80, eRadixDecimal), 1);
    EXPECT_EQ(qvBinaryToNum(bits, eRadixDecimal, 1), "-12345678901234567890123");
}

TEST(LongText, WholeNumbersOnly)
{
    struct Case
    {
        const char* text;
        int ok;
        long value;
    };
    // Unlike vecGetNumber, the whole text has to be a number: "12a" is refused instead of giving
    // 12, and LONG_MAX plus one is refused instead of clamped. Blanks around the number and a plus
    // sign are accepted.
    const Case cases[] = {
        {"12", 1, 12},
        {" -3 ", 1, -3},
        {"+4", 1, 4},
        {"", 0, 0},
        {"-", 0, 0},
        {"1.5", 0, 0},
        {"12a", 0, 0},
        {"9223372036854775807", 1, LONG_MAX},
        {"9223372036854775808", 0, 0},
        {"-9223372036854775808", 1, LONG_MIN},
    };
    for (const Case& c : cases) {
        // 99 has to be still there after a refusal, so callers can preset a default.
        long v = 99;
        EXPECT_EQ(strtolong(c.text, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    }
    // A null result pointer is allowed when only the validity matters.
    EXPECT_EQ(strtolong("5", nullptr), 1);
    EXPECT_EQ(longtostr(-42), "-42");
}
