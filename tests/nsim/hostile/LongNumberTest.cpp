// Decimal values far wider than a machine word: exact both ways, and a
// number too wide for its width is refused before any conversion.
#include "nsim/util/NumberUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace NSim;

TEST(LongDecimal, ConvertsBothWaysExactly)
{
    // A digit pattern with no structure a shortcut could exploit.
    std::string digits;
    unsigned x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        digits.push_back(static_cast<char>('0' + (x >> 16) % 10));
    }
    digits[0] = '7';
    const int width = 200000 * 4;
    std::string bits;
    ASSERT_EQ(qvNumToBinary(bits, digits, width, eRadixDecimal), 1);
    ASSERT_EQ(bits.size(), static_cast<std::size_t>(width));
    EXPECT_EQ(qvBinaryToNum(bits, eRadixDecimal, 0), digits);

    // Negative values in two's complement come back signed.
    ASSERT_EQ(qvNumToBinary(bits, "-" + digits, width, eRadixDecimal), 1);
    EXPECT_EQ(qvBinaryToNum(bits, eRadixDecimal, 1), "-" + digits);

    // Leading zeros do not count against the width; real digits do.
    ASSERT_EQ(qvNumToBinary(bits, std::string(100000, '0') + "5", 3, eRadixDecimal), 1);
    EXPECT_EQ(bits, "101");
    bits = "untouched";
    EXPECT_EQ(qvNumToBinary(bits, digits, 64, eRadixDecimal), 0);
    EXPECT_EQ(bits, "untouched");
}

TEST(LongDecimal, LimbBoundariesAreExact)
{
    // 2^32 - 1, 2^32, 10^9 - 1, 10^9 and 2^64 sit on the limb and chunk edges.
    struct Case
    {
        const char* text;
        int width;
    };
    const Case cases[] = {{"4294967295", 32}, {"4294967296", 33},           {"999999999", 30},
                          {"1000000000", 30}, {"18446744073709551616", 65}, {"0", 1}};
    for (const Case& c : cases) {
        std::string bits;
        ASSERT_EQ(qvNumToBinary(bits, c.text, c.width, eRadixDecimal), 1) << c.text;
        EXPECT_EQ(qvBinaryToNum(bits, eRadixDecimal, 0), c.text);
    }
    std::string bits;
    EXPECT_EQ(qvNumToBinary(bits, "4294967296", 32, eRadixDecimal), 0);
}
