// Differences shown in the document: the former rows go, each differing
// signal gets its golden row and a compare row whose editable base carries
// the marks, and the view shows the marked range.
#include "CompareFixture.h"

#include "compare/SimCompare.h"
#include "display/WaveWindow.h"
#include "nsim/core/StateCode.h"
#include "nsim/store/SdsFile.h"

namespace {

const std::string kGolden = std::string(PW_TEST_DATA) + "/vcd/shifter_golden.vcd";
const std::string kCompare = std::string(PW_TEST_DATA) + "/vcd/shifter_compare.vcd";

SCompareArgs shifterArgs(const TempDir& dir, int display)
{
    SCompareArgs a;
    a.golden = kGolden;
    a.compare = kCompare;
    a.log = dir.file("simcomp.log");
    a.display = display;
    return a;
}

// Start times of the events of code on a signal.
std::vector<int> marks(NSim::CSignal* s, NSim::StateCode code)
{
    std::vector<NSim::CSignal::SEventView> events;
    s->GetEvents(events);
    std::vector<int> out;
    for (const auto& e : events)
        if (e.code == code)
            out.push_back(e.time);
    return out;
}

} // namespace

TEST(CompareDisplay, DifferingSignalsAreShownWithTheirMarks)
{
    Editor e(true);
    TempDir dir;
    e.add("/mine/stimulus");
    // The document counted in fs before; the shown rows count in ns.
    e.group()->SetResolution("fs");
    e.impl()->getWaveWindow()->SetTimeUnits("fs");
    const SCompareResult r =
        runCompare(shifterArgs(dir, NWave::SimCompShowGolden | NWave::SimCompShowCompare), e.impl());
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.mismatches, 16);
    EXPECT_EQ(e.group()->GetResolution(), "ns");
    EXPECT_EQ(e.impl()->getWaveWindow()->GetTimeUnits(), "ns");

    // Golden row, then the compare row, in the order the signals first differed.
    const char* const names[] = {"/tb/q<3:0>", "/tb/dut/q<3:0>", "/tb/parity", "/tb/dut/parity"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(names[k]);
        const std::vector<CWaveSignal*> golden = e.group()->rowChain(2 * k);
        ASSERT_EQ(golden.size(), 1u);
        EXPECT_EQ(golden[0]->GetName(), names[k]);
        EXPECT_EQ(golden[0]->GetSignal()->GetDataName(), kGolden);
        const std::vector<CWaveSignal*> compare = e.group()->rowChain(2 * k + 1);
        ASSERT_EQ(compare.size(), 2u);
        EXPECT_EQ(compare[0]->GetSignal()->GetDataName(), kCompare); // the file's signal drawn over
        EXPECT_EQ(compare[1]->GetSignal()->GetDataName(), "-d");     // the editable base with the marks
        EXPECT_EQ(compare[1]->GetName(), names[k]);
    }
    EXPECT_EQ(e.group()->rowHead(8), nullptr);

    NSim::CSignal* q = e.group()->rowChain(1)[1]->GetSignal();
    EXPECT_EQ(marks(q, NSim::State::Mismatch), (std::vector<int>{1190, 1290, 1390, 1790, 1890, 1990}));
    NSim::CSignal* parity = e.group()->rowChain(5)[1]->GetSignal();
    EXPECT_EQ(marks(parity, NSim::State::Mismatch), (std::vector<int>{1390, 1990}));
    // A mark covers the rest of its cycle.
    parity->SetTime(1399);
    EXPECT_EQ(parity->GetState(), NSim::State::Mismatch);
    parity->SetTime(1400);
    EXPECT_NE(parity->GetState(), NSim::State::Mismatch);

    for (const NSim::CSdsFile* db : e.group()->GetDataBases()) {
        ASSERT_TRUE(db->HasSignalNameColor());
        EXPECT_EQ(db->GetSignalNameColor(), db->GetFileName() == kGolden ? 0x00B400u : 0x0000FFu);
    }
    CWaveWindow::Time from = 0, to = 0;
    e.impl()->getWaveWindow()->GetVisibleRange(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_NEAR(to, 2100, 20); // one cycle past the last mark, to the pixel
}

TEST(CompareDisplay, AFileShownBeforeKeepsItsRangeInTheNewUnit)
{
    // The document showed an fs dump (0..400 ns); the compared files count
    // in ns. The data range stays in the group's unit: 6100 ns, not the
    // fs dump's 400000000.
    ScriptedUi ui;
    Editor e(true);
    TempDir dir;
    ASSERT_EQ(e.doc()->connectDataFile(std::string(PW_TEST_DATA) + "/vcd/fsm.vcd", 0, 0), 1);
    ASSERT_EQ(e.group()->GetResolution(), "fs");
    const SCompareResult r =
        runCompare(shifterArgs(dir, NWave::SimCompShowGolden | NWave::SimCompShowCompare), e.impl());
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(e.group()->GetResolution(), "ns");
    long from = -1, to = -1;
    ASSERT_TRUE(e.group()->GetDataRange(from, to));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 6100);
}

TEST(CompareDisplay, WithoutDisplayTheFirstMismatchStillClearsTheRows)
{
    struct Case
    {
        const char* what;
        int display;
        int rows;
    };
    const Case cases[] = {
        {"none", 0, 0},
        {"golden only", NWave::SimCompShowGolden, 4},
        {"compare only", NWave::SimCompShowCompare, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e(true);
        TempDir dir;
        e.add("/mine/stimulus");
        const SCompareResult r = runCompare(shifterArgs(dir, c.display), e.impl());
        ASSERT_TRUE(r.ok) << r.error;
        int rows = 0;
        for (int i = 0; i < CWaveGroup::kRowCount; ++i)
            rows += e.group()->rowHead(i) ? 1 : 0;
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(e.group()->findRowByName("/mine/stimulus", false), nullptr);
    }
}

TEST(CompareDisplay, EqualRunsLeaveTheDocumentAlone)
{
    Editor e(true);
    TempDir dir;
    e.add("/mine/stimulus");
    SCompareArgs a = shifterArgs(dir, NWave::SimCompShowGolden | NWave::SimCompShowCompare);
    a.compare = kGolden;
    const SCompareResult r = runCompare(a, e.impl());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.mismatches, 0);
    EXPECT_EQ(e.nameAt(0), "/mine/stimulus");
}

TEST(CompareDisplay, AFullDocumentStopsShowingButNotComparing)
{
    // 1030 differing signals need 2060 rows: the last ones are logged, not shown.
    constexpr int kCount = 1030;
    std::string golden = "#0\n", compare = "#0\n";
    auto id = [](int k) { return "s" + std::to_string(k); };
    std::string header = "$timescale 1ns $end\n$scope module top $end\n";
    for (int k = 0; k < kCount; ++k)
        header += "$var wire 1 " + id(k) + " n" + std::to_string(k) + " $end\n";
    header += "$upscope $end\n$enddefinitions $end\n";
    for (int k = 0; k < kCount; ++k) {
        golden += "0" + id(k) + "\n";
        compare += "1" + id(k) + "\n";
    }
    Editor e(true);
    TempDir dir;
    SCompareArgs a;
    a.golden = dir.file("golden.vcd");
    a.compare = dir.file("compare.vcd");
    a.log = dir.file("simcomp.log");
    a.display = NWave::SimCompShowGolden | NWave::SimCompShowCompare;
    a.max = 5000;
    writeAll(a.golden, header + golden + "#100\n");
    writeAll(a.compare, header + compare + "#100\n");
    const SCompareResult r = runCompare(a, e.impl());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.mismatches, kCount);
    EXPECT_NE(e.group()->rowHead(CWaveGroup::kRowCount - 1), nullptr);
    EXPECT_NE(readAll(a.log).find("Mismatch for \"/top/n1029\" at Time 90"), std::string::npos);
}

TEST(CompareDisplay, AnUnstableOutputBeforeTheFirstMismatchKeepsItsRow)
{
    // At 90 the output changes 5 ns after the strobe (unstable); at 190 it differs.
    Editor e(true);
    TempDir dir;
    e.add("/mine/stimulus");
    SCompareArgs a;
    a.golden = dir.file("golden.vcd");
    a.compare = dir.file("compare.vcd");
    a.log = dir.file("simcomp.log");
    a.display = NWave::SimCompShowGolden | NWave::SimCompShowCompare;
    a.mode = NWave::SimCompWindow;
    writeAll(a.golden, vcdText({"1 a"}, "#0\n0!\n#300\n"));
    writeAll(a.compare, vcdText({"1 a"}, "#0\n0!\n#95\n1!\n#300\n"));
    const SCompareResult r = runCompare(a, e.impl());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.unstable, 1);
    EXPECT_EQ(r.mismatches, 2);
    // The compare row came first (for the unstable output), the golden row after it.
    ASSERT_EQ(e.group()->rowChain(0).size(), 2u);
    NSim::CSignal* base = e.group()->rowChain(0)[1]->GetSignal();
    EXPECT_EQ(marks(base, NSim::State::Unstable), (std::vector<int>{90}));
    EXPECT_EQ(marks(base, NSim::State::Mismatch), (std::vector<int>{190, 290}));
    EXPECT_EQ(e.nameAt(1), "/top/a");
    EXPECT_EQ(e.group()->findRowByName("/mine/stimulus", false), nullptr);
}
