// Generators, their code strings and expression signals survive a save and
// a load of the document.
#include "TimeCode.h"
#include <gtest/gtest.h>

#include <cstdio>

#include "nsim/core/Group.h"
#include "nsim/core/TocFile.h"
#include "nsim/gen/SignalExpr.h"
#include "nsim/gen/StimGenSet.h"

using namespace NSim;

// The first group is saved and destroyed in its own block, so what is checked afterwards can come
// only from the file.
TEST(TocRoundTrip, GeneratorsAndExpressionsComeBack)
{
    const std::string path = std::string(PW_BINARY_DIR) + "/gen_roundtrip.toc";
    {
        CSdsGroup group;
        CSignal* clk = group.AddSignalInRow("clk", CSignal::eKindEditable, 0, "-d");
        CSignal* d = group.AddSignalInRow("d<3:0>", CSignal::eKindEditable, 1, "-d");
        CStimGenSet* set = group.GetGeneratorSet();
        const int c = set->addDefaultGenerator(0, eStimGenClock, "clk", "clk");
        // A placed region is an event whose state code is the generator's id. The ids must
        // therefore survive the round trip, or the loaded events would point at nothing.
        clk->AddEvent(0, static_cast<StateCode>(c));
        clk->ExtendEvent(0, set->getGenerator(c)->getDuration());
        const int r = set->addDefaultGenerator(0, eStimGenCustom, "d<3:0>", "d<3:0>");
        auto* cu = static_cast<CCustomStimGen*>(set->getGenerator(r));
        set->deleteTCLCodeString(cu->getTCLSourceCodeIndex());
        // next runs before the first drive, so cycle 0 gets no value and d reads X there; cycle 1
        // is the first to be driven, with 1.
        const int code = set->addTCLCodeString("while {[next]} { drive d<3:0> [cycle] }");
        set->setTCLCodeStringLabel(code, "ramp");
        cu->setTCLSourceCodeIndex(code);
        d->AddEvent(0, static_cast<StateCode>(r));
        d->ExtendEvent(0, cu->getDuration());
        auto* x = static_cast<CSignalExpr*>(group.AddSignalInRow("x", CSignal::eKindExpression, 2, "-d"));
        // The two numbers delay the result: rising edges by 3, falling edges by 1.
        x->SetExprTransform(3, 1);
        ASSERT_EQ(x->CreateExpression("clk*(d<3:0> = h'2,h'5)"), 1);
        CTocFile toc(path);
        ASSERT_TRUE(toc.OpenData(path, "w"));
        ASSERT_TRUE(toc.WriteFile(&group)) << toc.GetError();
        // Writing takes three steps in this order: open for writing, write the group, commit.
        ASSERT_TRUE(toc.Commit()) << toc.GetError();
    }
    CSdsGroup group;
    CTocFile toc(path);
    ASSERT_TRUE(toc.OpenData(path, "r"));
    ASSERT_TRUE(toc.ReadFile(&group)) << toc.GetError();
    CStimGenSet* set = group.GetGeneratorSet();
    ASSERT_EQ(set->size(), 2u);
    auto* cu = static_cast<CCustomStimGen*>(set->getGenerator(1001));
    ASSERT_NE(cu, nullptr);
    // Looking the label up through the loaded generator checks the whole chain from generator to
    // code index to label.
    EXPECT_EQ(set->getTCLCodeStringLabel(cu->getTCLSourceCodeIndex()), "ramp");
    auto* x = dynamic_cast<CSignalExpr*>(group.FindSignal("x"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetExpression(), "clk*(d<3:0> = h'2,h'5)");
    long r = 0, f = 0;
    x->GetExprTransform(r, f);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(f, 1);
    // The expression reads both generators expanded: d is x in cycle 0, then
    // counts 1, 2, 3 ... every 100; clk is high for the first half of every 100.
    group.SetTimeRange(0, 1000);
    ASSERT_EQ(x->Evaluate(group), 1) << x->GetExprError();
    std::vector<CSignal::SEventView> ev;
    x->GetEvents(ev);
    const std::string got = PwTest::TimeCodes(ev);
    // The comma in h'2,h'5 forms an inclusive range, so d matches in cycles 2 to 5. In cycle 2 clk
    // is high from 200 to 250, which the delays turn into 203 to 251. In cycle 0 the unknown d
    // gives X until clk falls at 50, seen at 51.
    EXPECT_EQ(got, "0:X 51:0 203:1 251:0 303:1 351:0 403:1 451:0 503:1 551:0 ");
    std::remove(path.c_str());
}

TEST(TocRoundTrip, CodeStringsOfADocumentCanBeImported)
{
    const std::string path = std::string(PW_BINARY_DIR) + "/gen_import.toc";
    {
        CSdsGroup group;
        CStimGenSet* set = group.GetGeneratorSet();
        set->addDefaultGenerator(0, eStimGenCustom, "a", "a"); // "NULL" code: nothing to import
        // This string is not assigned to a generator, yet it is saved and can be imported.
        const int code = set->addTCLCodeString("drive a 1\nnext\ndrive a 0");
        set->setTCLCodeStringLabel(code, "blink");
        CTocFile toc(path);
        ASSERT_TRUE(toc.OpenData(path, "w"));
        ASSERT_TRUE(toc.WriteFile(&group));
        ASSERT_TRUE(toc.Commit());
    }
    std::vector<CStimGenSet::SImportCode> codes;
    std::string error;
    ASSERT_TRUE(CStimGenSet::readTocImport(path, codes, error)) << error;
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].code, "drive a 1\nnext\ndrive a 0");
    // The label of the code string comes back as the head of the entry.
    EXPECT_EQ(codes[0].head, "blink");
    std::remove(path.c_str());
    EXPECT_FALSE(CStimGenSet::readTocImport(path, codes, error));
    EXPECT_EQ(error, "Cannot open TOC file " + path);
}
