/*
 * Checks time unit texts, file name handling and the current date text. Unit texts are converted
 * to seconds and to whole femtoseconds, and the femtoseconds are turned back into text. The file
 * name helpers work on the string alone, with both slash and backslash as separators.
 */
#include "nsim/util/FileUtil.h"
#include "nsim/util/Units.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace NSim;

TEST(Units, AllDialogTextsHaveTheirValue)
{
    // Seconds in the same order as kUnitTexts, since both are read with one index. The steps are
    // tens up to one second, then a minute and an hour.
    const double expected[18] = {1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7,
                                 1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1.0,  60.0, 3600.0};
    std::string previous;
    for (std::size_t i = 0; i < kUnitTexts.size(); ++i) {
        EXPECT_DOUBLE_EQ(unitStringToNum(kUnitTexts[i]), expected[i]) << '"' << kUnitTexts[i] << '"';
        // The smallest entry is exactly 1 fs and the largest, 3600 s, is 3.6e18 fs, which still
        // fits in 64 signed bits.
        std::int64_t fs = 0;
        ASSERT_TRUE(unitStringToFs(kUnitTexts[i], fs)) << kUnitTexts[i];
        std::string text = kUnitTexts[i];
        // Some entries are padded with blanks, as "100ms " is, while fsToUnitString returns the
        // text without padding.
        while (text.back() == ' ')
            text.pop_back();
        EXPECT_EQ(fsToUnitString(fs), text);
        if (i > 0) { // the precision check compares these values
            EXPECT_GT(unitStringToNum(kUnitTexts[i]), unitStringToNum(previous));
        }
        previous = kUnitTexts[i];
    }
    EXPECT_STREQ(kUnitTexts[14], "100ms ");
}

TEST(Units, TimescaleSpellingsAndBadText)
{
    EXPECT_DOUBLE_EQ(unitStringToNum("1ns"), 1e-9);
    EXPECT_DOUBLE_EQ(unitStringToNum(" 10 PS "), 1e-11);
    EXPECT_DOUBLE_EQ(unitStringToNum("1 s"), 1.0);
    // Zero stands for bad text, so callers can test for it. The last entry is far beyond 64-bit
    // femtoseconds and must not wrap into a plausible value.
    for (const char* bad : {"", "ns2", "0ns", "furlong", "10", "-1ns", "99999999999999hr"})
        EXPECT_EQ(unitStringToNum(bad), 0.0) << bad;
    // 3 fs matches no entry of the table, so there is no text for it.
    EXPECT_EQ(fsToUnitString(3), "");
}

TEST(FileNames, ExtensionsDirectoriesAndSiblings)
{
    EXPECT_EQ(getFileExtension("/a/b/run.TOC"), "TOC");
    EXPECT_EQ(getFileExtension("/a/b.d/run"), "");
    EXPECT_EQ(getFileExtension("run.tar.gz"), "gz");
    // A dot that starts the file name belongs to the name, and a dot in a directory is ignored.
    EXPECT_EQ(getFileExtension("/a/.sig"), "");
    EXPECT_EQ(getFileExtension("c:\\x.y\\z.vcd"), "vcd");

    EXPECT_EQ(buildFileName("/w/run.vcd", "prt"), "/w/run.prt");
    EXPECT_EQ(buildFileName("/w/run", ".sig"), "/w/run.sig");
    EXPECT_EQ(buildFileName("/w.x/run", "sig"), "/w.x/run.sig");
    // Only the last extension is replaced; without one, the new extension is appended.
    EXPECT_EQ(buildFileName("run.a.b", "c"), "run.a.c");

    // Flag 0 gives a prefix that can be joined with a file name directly. Flag 1 gives a usable
    // directory, so no path becomes "." and the root keeps its slash.
    EXPECT_EQ(getDirectoryName("/w/d/run.vcd", 0), "/w/d/");
    EXPECT_EQ(getDirectoryName("/w/d/run.vcd", 1), "/w/d");
    EXPECT_EQ(getDirectoryName("run.vcd", 0), "");
    EXPECT_EQ(getDirectoryName("run.vcd", 1), ".");
    EXPECT_EQ(getDirectoryName("/run.vcd", 1), "/");
    EXPECT_EQ(getDirectoryName("c:\\sim\\run.vcd", 1), "c:\\sim");
}

TEST(CurrentTime, ReadableDate)
{
    // "Www Mmm dd hh:mm:ss yyyy": A letter, 9 digit, ' ' blank, d digit or blank.
    const std::string pattern = "AAA AAA d9 99:99:99 9999";
    const std::string now = qvGetCurrentTime();
    // The loop indexes the pattern by positions of the result, so equal lengths have to be certain
    // first.
    ASSERT_EQ(now.size(), pattern.size()) << now;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char may hold.
        const unsigned char c = static_cast<unsigned char>(now[i]);
        const char p = pattern[i];
        const bool ok = p == 'A'   ? std::isalpha(c)
                        : p == '9' ? std::isdigit(c)
                        : p == 'd' ? (c == ' ' || std::isdigit(c))
                                   : c == p;
        EXPECT_TRUE(ok) << now << " at " << i;
    }
}
