/*
 * Covers the text helpers for signal names, record fields and filters. Names are split into base
 * and bus range, expanded into member bits, checked for validity and cut free of their scope.
 * Record lines are split into tokens, and multi-line text is folded into one line and back. The
 * radix and direction words are converted both ways. Failure is reported by a return value of 0,
 * and several checks also confirm that the output arguments then keep their old contents.
 */
#include "nsim/util/StringUtil.h"

#include <gtest/gtest.h>

using namespace NSim;

TEST(ParseBus, RangesAndBitsAreCutOff)
{
    struct Case
    {
        const char* in;
        char open;
        int ok;
        const char* base;
        long msb, lsb;
    };
    // Only the last bracket group is cut off, so "mem[3][7:0]" leaves "mem[3]". A single bit gives
    // equal bounds: "a<3>" yields 3 and 3. The bounds keep their written order and may be
    // negative. The opening character selects the bracket style, so "data[7:0]" is no bus when '<'
    // is asked for.
    const Case cases[] = {
        {"data<7:0>", '<', 1, "data", 7, 0},
        {"/top/cpu/data<0:15>", '<', 1, "/top/cpu/data", 0, 15},
        {"a<3>", '<', 1, "a", 3, 3},
        {"a < 7 : 0 >  ", '<', 1, "a", 7, 0},
        {"a<-1:-4>", '<', 1, "a", -1, -4},
        {"mem[3][7:0]", '[', 1, "mem[3]", 7, 0},
        {"v(7:0)", '(', 1, "v", 7, 0},
        // bad input leaves the buffer alone
        {"data", '<', 0, "data", 0, 0},
        {"data<7:0", '<', 0, "data<7:0", 0, 0},
        {"data<7:>", '<', 0, "data<7:>", 0, 0},
        {"data<:0>", '<', 0, "data<:0>", 0, 0},
        {"data<x:0>", '<', 0, "data<x:0>", 0, 0},
        {"data<>", '<', 0, "data<>", 0, 0},
        {"data<7:0:1>", '<', 0, "data<7:0:1>", 0, 0},
        {"<7:0>", '<', 0, "<7:0>", 0, 0},
        {"data[7:0]", '<', 0, "data[7:0]", 0, 0},
        {"", '<', 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        // The buffer is both input and output: the range is removed in place on success, and on
        // failure it must equal the original text.
        std::string buf = c.in;
        long msb = 0, lsb = 0;
        EXPECT_EQ(parseBus(buf, msb, lsb, c.open), c.ok) << c.in;
        EXPECT_EQ(buf, c.base) << c.in;
        EXPECT_EQ(msb, c.msb) << c.in;
        EXPECT_EQ(lsb, c.lsb) << c.in;
    }
}

TEST(MemberBits, ExpandInRangeOrder)
{
    std::vector<std::string> list;
    // Bits follow the written direction, so <3:0> counts down while <1:2> counts up.
    EXPECT_EQ(getMemberBits("a<3:0>", list), 4);
    EXPECT_EQ(list, (std::vector<std::string>{"a<3>", "a<2>", "a<1>", "a<0>"}));
    list.clear();
    EXPECT_EQ(getMemberBits("/t/b<1:2>", list), 2);
    EXPECT_EQ(list, (std::vector<std::string>{"/t/b<1>", "/t/b<2>"}));
    // New names go behind existing entries, and a name without a range counts as its own single
    // member.
    list = {"kept"};
    EXPECT_EQ(getMemberBits("clk", list), 1);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "clk"}));
    list.clear();
    EXPECT_EQ(getMemberBits("q<5>", list), 1);
    EXPECT_EQ(getMemberBits("", list), 0);
    // This range would mean 2147483648 names, so it has to be refused before the list is filled.
    // The check below shows that neither refused call added an entry.
    EXPECT_EQ(getMemberBits("huge<2147483647:0>", list), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"q<5>"}));
}

TEST(SignalName, Validity)
{
    for (const char* ok : {"clk", "_n1", "/top/cpu/data<7:0>", "top.cpu.x$y", "a<3>", "bus<0:15>", "A9"})
        EXPECT_EQ(isValidSignalName(ok), 1) << ok;
    // Each scope level needs a name, so "top//x" and "top/" fail. A range may appear once and only
    // at the very end, which rules out "a<1>b" and "a<1><2>".
    for (const char* bad : {"", "9a", "a b", "a<7:0", "a<x>", "a<1>b", "a>", "/", "top//x", "top/", "a\"b",
                            "a,b", "a<1><2>", "a(3)", " clk", "a-b"})
        EXPECT_EQ(isValidSignalName(bad), 0) << bad;
}

TEST(Strip, StringsAndScopes)
{
    // The last argument selects where to strip: 0 everywhere, 1 at the front, 2 at the back, 3 at
    // both ends.
    EXPECT_EQ(stripString(" a b  c ", ' ', 0), "abc");
    EXPECT_EQ(stripString("   ", ' ', 0), "");
    EXPECT_EQ(stripString("  a b ", ' ', 1), "a b ");
    EXPECT_EQ(stripString("  a b ", ' ', 2), "  a b");
    EXPECT_EQ(stripString("xxaxx", 'x', 3), "a");

    EXPECT_EQ(stripScope("/top/cpu/data<7:0>"), "data<7:0>");
    EXPECT_EQ(stripScope("top.cpu.clk"), "clk");
    EXPECT_EQ(stripScope("clk"), "clk");
    // A dot inside parentheses is not a scope separator, otherwise only "b)" would be left.
    EXPECT_EQ(stripScope("/top/v(a.b)"), "v(a.b)");
    EXPECT_EQ(stripScope("/top/"), "");
}

TEST(Tokens, BlankSeparatedWithQuotedFieldsWhole)
{
    const std::string line = ".signalExpression \"a & b\"  .signalOverlay\t.x\r\n";
    std::string tok;
    // The position starts at 0 and is moved on by each call, so the same variable has to be passed
    // until the result is 0.
    short pos = 0;
    ASSERT_EQ(sdsGetToken(line, tok, pos), 1);
    EXPECT_EQ(tok, ".signalExpression");
    ASSERT_EQ(sdsGetToken(line, tok, pos), 1);
    // The quotes stay part of the token, and the blanks between them do not split it.
    EXPECT_EQ(tok, "\"a & b\"");
    ASSERT_EQ(sdsGetToken(line, tok, pos), 1);
    EXPECT_EQ(tok, ".signalOverlay");
    ASSERT_EQ(sdsGetToken(line, tok, pos), 1);
    EXPECT_EQ(tok, ".x");
    EXPECT_EQ(sdsGetToken(line, tok, pos), 0);
    // Asking again at the end has to give 0 once more, so a caller's loop cannot restart.
    EXPECT_EQ(sdsGetToken(line, tok, pos), 0);

    std::vector<std::string> list;
    EXPECT_EQ(getTokenList("  10 20   30 ", list), 3);
    EXPECT_EQ(list, (std::vector<std::string>{"10", "20", "30"}));
    // The empty field between the two commas yields no token, hence 3 and not 4.
    EXPECT_EQ(getTokenList("a,b,,c", list, ','), 3);
    EXPECT_EQ(list.back(), "c");
    EXPECT_EQ(getTokenList("", list), 0);
    // an unterminated quote runs to the end instead of looping
    list.clear();
    EXPECT_EQ(getTokenList("x \"open end", list), 2);
    EXPECT_EQ(list[1], "\"open end");
}

TEST(StateStrings, ValidInvalidAndNull)
{
    EXPECT_EQ(isStateString("vvvv", 'v'), 1);
    EXPECT_EQ(isStateString("I", 'i'), 1);
    EXPECT_EQ(isStateString("viv", 'v'), 0);
    // Empty text is no state string, yet isNullStateString accepts it as null.
    EXPECT_EQ(isStateString("", 'v'), 0);
    EXPECT_EQ(isNullStateString("NNN"), 1);
    EXPECT_EQ(isNullStateString(""), 1);
    EXPECT_EQ(isNullStateString("N0N"), 0);
}

TEST(Filter, Wildcards)
{
    struct Case
    {
        const char* filter;
        const char* name;
        int match;
    };
    // The filter has to cover the whole name, so "clk" does not match "clk2", but case is ignored.
    // An empty filter lets everything through. '?' takes exactly one character and '*' takes none
    // or more. The last row would keep a matcher that tries every split of every star busy for an
    // impractical time.
    const Case cases[] = {
        {"*", "anything", 1},
        {"", "anything", 1},
        {"clk", "CLK", 1},
        {"clk", "clk2", 0},
        {"c?k", "cok", 1},
        {"c?k", "ck", 0},
        {"*data*", "rdata<7:0>", 1},
        {"d*<7:0>", "data<7:0>", 1},
        {"a*b*c", "axxbyyc", 1},
        {"a*b*c", "axxbyy", 0},
        {"*.v", "x.v", 1},
        {"**", "", 1},
        {"?", "", 0},
        {"a*", "a", 1},
        {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareFilter(c.filter, c.name), c.match) << c.filter << " ~ " << c.name;
}

TEST(SoftNewLine, RecordFieldRoundTrip)
{
    // CRLF, a lone LF and a lone CR each become one backslash followed by n.
    EXPECT_EQ(convertHardToSoftNewLine("a\r\nb\nc\rd"), "a\\nb\\nc\\nd");
    EXPECT_EQ(convertHardToSoftNewLine("say \"hi\" \\o/"), "say \\\"hi\\\" \\\\o/");
    // Existing backslashes are doubled, which keeps a typed backslash and n apart from a real line
    // break on the way back. No text here holds a CR, since that would return as LF.
    for (const char* text : {"", "one line", "two\nlines", "q\"uote\\back\\n\n\n", "tail\\"}) {
        const std::string soft = convertHardToSoftNewLine(text);
        EXPECT_EQ(soft.find('\n'), std::string::npos);
        EXPECT_EQ(convertSoftToHardNewLine(soft), text);
    }
}

TEST(RadixAndDirectionText, RoundTripsAndAliases)
{
    for (int r = 0; r < kRadixCount; ++r) {
        ERadix back{};
        ASSERT_EQ(sdsStringToRadix(sdsRadixToString(r), back), 1) << r;
        EXPECT_EQ(back, r);
    }
    for (int d = 0; d < kDirectionCount; ++d) {
        // -1 is no direction, so a value that was never written cannot pass.
        int back = -1;
        ASSERT_EQ(sdsStringToDirection(sdsDirectionToString(d), back), 1) << d;
        EXPECT_EQ(back, d);
    }
    EXPECT_STREQ(sdsDirectionToString(eDirBidir), "Bidir");
    ERadix r = eRadixAscii;
    EXPECT_EQ(sdsStringToRadix("HEX", r), 1);
    EXPECT_EQ(r, eRadixHex);
    EXPECT_EQ(sdsStringToRadix("base64", r), 0);
    // The unknown word must leave the radix found by the call before.
    EXPECT_EQ(r, eRadixHex);
    ESignalDirect d = eDirInput;
    EXPECT_EQ(sdsStringToDirection("INOUT", d), 1);
    EXPECT_EQ(d, eDirBidir);
    EXPECT_EQ(sdsStringToDirection("sideways", d), 0);
    EXPECT_EQ(sdsStringToDirection("", d), 0);
    EXPECT_EQ(d, eDirBidir);
}
