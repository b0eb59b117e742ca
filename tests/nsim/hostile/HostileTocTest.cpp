// A document from outside: every number the reader takes is range-checked
// before it reaches the group, so drawing never computes with sizes near
// the limits of int.
#include "nsim/core/Group.h"
#include "nsim/core/TocFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace NSim;

namespace {

// Records the annotations the reader hands over.
class CAnnotationGroup : public CSdsGroup
{
  public:
    // Keeps only the box numbers; the text and the time are dropped, since the test judges a read
    // by what sizes got through.
    int AddTextAnnotation(const std::string&, SimTime, long y, long width, long height) override
    {
        boxes.push_back({y, width, height});
        return 1;
    }
    struct SBox
    {
        long y, width, height;
    };
    std::vector<SBox> boxes;
};

const std::string kBody = ".tocBody 1\n.tocEnd\n";

} // namespace

TEST(HostileToc, OutOfRangeNumbersAreRefusedWithTheLine)
{
    struct SCase
    {
        std::string records;
        const char* error; // after "doc.toc:3: "; null: read
    };
    // The annotation height of twenty nines exceeds even 64 bits, and its expected error names the
    // record instead of the range. 3000000000 is past a 32-bit int only, while 2147483647, the
    // largest such int, is still read as a marker time.
    const SCase cases[] = {
        {".textAnnotation (10, 20) (30, 12)\n\"a\"\n.textEnd\n", nullptr},
        {".textAnnotation (10, 20) (0, 0)\n\"sized by its text\"\n.textEnd\n", nullptr},
        {".textAnnotation (10, -20) (-2147483647, 12)\n\"a\"\n.textEnd\n", "expected a time from 0"},
        {".textAnnotation (10, 2147483000) (30, 2147483000)\n\"a\"\n.textEnd\n", "expected a time from 0"},
        {".textAnnotation (-1, 0) (30, 12)\n\"a\"\n.textEnd\n", "expected a time from 0"},
        {".textAnnotation (10, 0) (30, 99999999999999999999)\n\"a\"\n.textEnd\n", "expected .textAnnotation"},
        {".textEdgeAnnotation (10, \"s\") (-11, 0) (30, 12)\n\"a\"\n.textEnd\n", "expected times from 0"},
        {".textEdgeAnnotation (10, \"s\") (0, -2147483648) (30, 12)\n\"a\"\n.textEnd\n",
         "expected times from 0"},
        {".delayArrow (10, a) (3000000000, b) 1\n", "expected .delayArrow times from 0"},
        {".timeMarker -5 TIME NULL\n", "expected a marker time from 0"},
        {".timeMarker 2147483647 TIME NULL\n", nullptr},
    };
    for (const SCase& c : cases) {
        // A new group and reader for each case, so boxes and error text can't carry over from the
        // one before.
        CAnnotationGroup g;
        CTocFile toc("doc.toc");
        const int ok = toc.ReadText(&g, kBody + c.records);
        if (!c.error) {
            EXPECT_EQ(ok, 1) << c.records << toc.GetError();
            for (const auto& b : g.boxes)
                EXPECT_TRUE(b.width >= 0 && b.width <= 65536 && b.height >= 0 && b.height <= 65536);
            continue;
        }
        EXPECT_EQ(ok, 0) << c.records;
        // rfind from position 0 can match only at the start, so this is a prefix test and the
        // message may go on after it.
        EXPECT_EQ(toc.GetError().rfind(std::string("doc.toc:3: ") + c.error, 0), 0u) << toc.GetError();
        // A refused number must stop the record before the group sees it, not after.
        EXPECT_TRUE(g.boxes.empty());
    }
}

TEST(HostileToc, BodyNumbersAreRangeChecked)
{
    const char* bad[] = {
        ".tocBody 1\n.cycleTime 3000000000\n.tocEnd\n",
        ".tocBody 1\n.signal \"a\" 1 0 LOGIC\n.transform 1 9999999999\n.signalEnd\n.tocEnd\n",
        ".tocBody 1\n.signal \"a\" 1 0 LOGIC\n.mnemonic 7 \"t\"\n.signalEnd\n.tocEnd\n",
    };
    for (const char* text : bad) {
        CSdsGroup g;
        CTocFile toc("doc.toc");
        EXPECT_EQ(toc.ReadText(&g, text), 0) << text;
        EXPECT_EQ(toc.GetError().rfind("doc.toc:", 0), 0u) << toc.GetError();
    }
}
