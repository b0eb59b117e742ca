// Stimulus export: HDL names, and testbenches that real simulators run to
// the same values the document holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "nsim/core/Group.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/gen/StimulusExport.h"
#include "nsim/store/SdsDump.h"
#include "nsim/store/SdsFile.h"

using namespace NSim;
namespace fs = std::filesystem;

namespace {

// Asks the shell, whose "command -v" exits with 0 when the name is found on the search path. The
// name goes into the command as it stands, so pass a plain program name.
bool HaveTool(const char* name)
{
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Reads in binary so that a comparison with a golden file covers every byte. A file that can't be
// opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, const std::string& text)
{
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// Gives each test a folder of its own and the steps they share: Collect() turns document text into
// a stimulus, Run() calls the simulators, and DumpOf() and ExpectedSimDump() bring both sides into
// the same text form to compare.
class StimulusExportTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        m_dir = fs::temp_directory_path() / ("pw_tb_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run could still hold an old
        // sim.vcd.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        g_simVars.Reset();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Reads a document, runs its scripts and collects its default range.
    bool Collect(const std::string& tocText, SStimulus& stim, std::string& error)
    {
        // Each call starts from an empty group, so a test can collect several documents one after
        // the other. The group stays in the fixture after the call returns.
        m_group = std::make_unique<CSdsGroup>();
        const fs::path path = m_dir / "doc.toc";
        WriteAll(path, tocText);
        CTocFile toc(path.string());
        if (!toc.OpenData(path.string(), "r") || !toc.ReadFile(m_group.get())) {
            error = toc.GetError();
            return false;
        }
        toc.Close();
        // Custom generators get their events from scripts, so these have to run before anything is
        // collected.
        if (!m_group->GetGeneratorSet()->expandCustomGenerators(error))
            return false;
        SimTime from = 0, to = 0;
        DefaultStimulusRange(*m_group, m_group->GetCycleTime(), from, to);
        return CollectStimulus(*m_group, from, to, stim, error);
    }

    // Runs a shell command in the test folder; its output goes to run.log.
    int Run(const std::string& cmd)
    {
        // Changes into the folder first, so commands can use bare names such as tb.v. The steps
        // are joined with &&, so a result of 0 means that each of them succeeded.
        const std::string full = "cd '" + m_dir.string() + "' && " + cmd + " >run.log 2>&1";
        return std::system(full.c_str());
    }

    std::string DumpOf(const fs::path& vcd)
    {
        CSdsFile file;
        // An EXPECT, because googletest's ASSERT macros return without a value and so can't be
        // used in a function that returns a string.
        EXPECT_TRUE(file.Open(vcd.string(), kSdsFileAuto)) << file.GetError();
        return SdsDumpText(file);
    }

    // The document's dump under the names the simulator gives its signals.
    static std::string ExpectedSimDump(SStimulus stim, const std::string& module)
    {
        // The stimulus is passed by value, so renaming the signals here leaves the caller's copy
        // with its document names.
        for (auto& s : stim.driven)
            s.name = HdlDumpName(s, module);
        return StimulusDumpText(stim);
    }

    // Returns void so that it can use ASSERT and stop at the first failed step. RunGhdl() returns
    // a string and has to make do with EXPECT.
    void RunIcarus(const std::string& document);
    std::string RunGhdl(const std::string& document); // the document's dump

    fs::path m_dir;
    std::unique_ptr<CSdsGroup> m_group;
};

std::string AllKindsDocument()
{
    return ReadAll(fs::path(PW_TEST_DATA) / "toc" / "stimulus_all.toc");
}

TEST_F(StimulusExportTest, NamesBecomeLegalUniqueIdentifiers)
{
    SStimulus stim;
    const struct
    {
        const char* wave;
        std::uint32_t width;
        int direction;
        const char* ident;
        bool vector;
        long msb, lsb;
    } cases[] = {
        {"/tb/data<7:0>", 8, eDirInput, "data", true, 7, 0},
        {"rev<0:3>", 4, eDirInput, "rev", true, 0, 3},
        {"data<3:0>", 4, eDirInput, "data_2", true, 3, 0}, // the leaf is taken
        {"DATA", 1, eDirInput, "DATA_3", false, 0, 0},     // VHDL ignores case
        {"cnt", 8, eDirInput, "cnt", true, 7, 0},          // no range in the name
        {"a<2>", 1, eDirInput, "a_2", false, 0, 0},
        {"in", 1, eDirInput, "in_s", false, 0, 0}, // reserved word
        {"1st bit", 1, eDirInput, "s_1st_bit", false, 0, 0},
        {"x\"y\\z,(w)", 1, eDirInput, "x_y_z_w", false, 0, 0},
        {"grün", 1, eDirInput, "gr_n", false, 0, 0},
        {"__", 1, eDirInput, "sig", false, 0, 0},
        {"pad", 2, eDirBidir, "pad", true, 1, 0},
        {"pad_drv", 1, eDirInput, "pad_drv_2", false, 0, 0}, // the driver of pad is taken
        {"w<3:0>", 2, eDirInput, "w_3_0", true, 1, 0},       // range and width disagree
    };
    // Order matters: a name that is already taken gets a number, so "DATA" becomes DATA_3 only
    // because data and data_2 come before it.
    for (const auto& c : cases) {
        SStimulusSignal s;
        s.name = c.wave;
        s.width = c.width;
        s.direction = c.direction;
        stim.driven.push_back(s);
    }
    MakeHdlNames(stim, {"tb"});
    ASSERT_EQ(stim.driven.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].wave);
        const auto& s = stim.driven[i];
        EXPECT_EQ(s.ident, cases[i].ident);
        EXPECT_EQ(s.vector, cases[i].vector);
        // The bounds are compared for vectors alone. For a range that contradicts the width, as in
        // "w<3:0>" with width 2, they come from the width: 1 down to 0.
        if (s.vector) {
            EXPECT_EQ(s.msb, cases[i].msb);
            EXPECT_EQ(s.lsb, cases[i].lsb);
        }
        // VHDL wants a letter in front and allows neither two underscores in a row nor one at the
        // end. Verilog is less strict, so names that pass here suit both languages.
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(s.ident[0])));
        EXPECT_EQ(s.ident.find("__"), std::string::npos);
        EXPECT_NE(s.ident.back(), '_');
    }
    // Only names that had to change are reported.
    std::string all;
    for (const auto& w : stim.warnings)
        all += w + "\n";
    // Dropping the path and the range is not a renaming, so this signal must not be mentioned.
    EXPECT_EQ(all.find("\"/tb/data<7:0>\""), std::string::npos) << all;
    EXPECT_NE(all.find("renamed \"in\" to in_s"), std::string::npos) << all;
    EXPECT_EQ(LegalHdlIdent("tb"), "tb");
    EXPECT_EQ(LegalHdlIdent("my-bench.v"), "my_bench_v");
    EXPECT_EQ(LegalHdlIdent("module"), "module_s");
}

TEST_F(StimulusExportTest, DocumentDumpExpandsEveryGeneratorKind)
{
    SStimulus stim;
    std::string error;
    ASSERT_TRUE(Collect(AllKindsDocument(), stim, error)) << error;
    // The golden file is compared as a whole, so a change in the values of one generator or in the
    // dump format shows up here without a simulator.
    EXPECT_EQ(StimulusDumpText(stim), ReadAll(fs::path(PW_TEST_DATA) / "golden" / "stimulus_all.dump"));
}

TEST_F(StimulusExportTest, IcarusRunsTheVerilogTestbenchToTheSameValues)
{
    if (!HaveTool("iverilog") || !HaveTool("vvp"))
        GTEST_SKIP() << "iverilog is not installed (scripts/install-deps installs it)";
    // Every generator kind (the trigger too), buses, Z and a bidirectional signal.
    for (const char* doc : {"stimulus_all.toc", "every_generator.toc"}) {
        SCOPED_TRACE(doc);
        RunIcarus(ReadAll(fs::path(PW_TEST_DATA) / "toc" / doc));
    }
}

void StimulusExportTest::RunIcarus(const std::string& document)
{
    SStimulus stim;
    std::string error, text;
    ASSERT_TRUE(Collect(document, stim, error)) << error;
    SExportOptions opt;
    opt.module = "tb_all";
    opt.vcdFile = "sim.vcd";
    // Has to come before the testbench is written and before the expected dump is built, since
    // both use the identifiers chosen here.
    MakeHdlNames(stim, {opt.module});
    ASSERT_TRUE(WriteVerilogTestbench(stim, opt, text, error)) << error;
    WriteAll(m_dir / "tb.v", text);
    ASSERT_EQ(Run("iverilog -g2005 -o tb.vvp tb.v && vvp -n tb.vvp"), 0) << ReadAll(m_dir / "run.log");
    const std::string expected = ExpectedSimDump(stim, opt.module);
    // The simulator's own recording is compared with the document, so an error in a delay or a
    // value of the generated Verilog shows as a difference in the text.
    EXPECT_EQ(DumpOf(m_dir / "sim.vcd"), expected);
    // The stimulus VCD reads the same as the simulator's.
    ASSERT_TRUE(WriteStimulusVcd(stim, opt, text, error)) << error;
    WriteAll(m_dir / "stim.vcd", text);
    EXPECT_EQ(DumpOf(m_dir / "stim.vcd"), expected);
}

TEST_F(StimulusExportTest, GhdlRunsTheVhdlTestbenchToTheSameValues)
{
    if (!HaveTool("ghdl"))
        GTEST_SKIP() << "ghdl is not installed (scripts/install-deps installs it)";
    // Nine-valued states survive in VHDL.
    std::string doc = AllKindsDocument();
    const std::string extra = ".signal \"weak\" 1 15 LOGIC\n.width 1\n.radix Binary\n.direction Input\n"
                              "0 s:U\n10 s:L\n20 s:H\n30 s:W\n40 s:-\n50 s:v\n60 s:i\n.signalEnd\n.tocEnd\n";
    // Replaces the 8 characters of the end line, line break included. The added text brings its
    // own end line, so the document stays closed.
    doc.replace(doc.find(".tocEnd\n"), 8, extra);
    const std::string dump = RunGhdl(doc);
    // The states keep their letters in lower case, except for v at 50, which is dumped as x.
    EXPECT_NE(dump.find("signal weak 1\n0 u\n10 l\n20 h\n30 w\n40 -\n50 x\n"), std::string::npos);
    RunGhdl(ReadAll(fs::path(PW_TEST_DATA) / "toc" / "every_generator.toc"));
}

std::string StimulusExportTest::RunGhdl(const std::string& document)
{
    // The start of the document tells the two calls apart when an expectation fails.
    SCOPED_TRACE(document.substr(0, 60));
    SStimulus stim;
    std::string error, text;
    EXPECT_TRUE(Collect(document, stim, error)) << error;
    SExportOptions opt;
    opt.module = "tb_all";
    MakeHdlNames(stim, {opt.module});
    EXPECT_TRUE(WriteVhdlTestbench(stim, opt, text, error)) << error;
    WriteAll(m_dir / "tb.vhd", text);
    // Analyses, elaborates and runs, with the same language standard each time because the steps
    // share one work library. The recording is requested on the command line, where the Verilog
    // testbench gets its file name through the options.
    EXPECT_EQ(Run("ghdl -a --std=08 tb.vhd && ghdl -e --std=08 tb_all && "
                  "ghdl -r --std=08 --time-resolution=ns tb_all --vcd=sim.vcd"),
              0)
        << ReadAll(m_dir / "run.log");
    EXPECT_EQ(DumpOf(m_dir / "sim.vcd"), ExpectedSimDump(stim, opt.module));
    // Uses the document's names, not the simulator's, so the caller can look for "weak" as it was
    // written.
    return StimulusDumpText(stim);
}

TEST_F(StimulusExportTest, HostileNamesStillCompile)
{
    // One of the two tools is enough to run the test. The part for a missing one is left out
    // further down.
    const bool iverilog = HaveTool("iverilog"), ghdl = HaveTool("ghdl");
    if (!iverilog && !ghdl)
        GTEST_SKIP() << "neither iverilog nor ghdl is installed";
    std::string doc = "# Pellivar Wave document\n.tocBody 1\n.resolution \"10ns\"\n.precision \"ns\"\n";
    // Reserved words, names that differ only in case, characters that no identifier may hold, and
    // "io" as a bidirectional signal whose driver name collides with "io_drv".
    const char* names[] = {"module",    "a b", "A B", "x\\\"y", "1<0>",
                           "grün<1:0>", "out", "io",  "io_drv", "wire"};
    int row = 0;
    for (const char* n : names) {
        // A colon marks a range, so "grün<1:0>" gets width 2, while "1<0>" is a single bit.
        const bool bus = std::string(n).find(":") != std::string::npos;
        doc += ".signal \"" + std::string(n) + "\" 1 " + std::to_string(row++) + " LOGIC\n.width " +
               (bus ? "2" : "1") + "\n.radix Binary\n.direction " +
               (std::string(n) == "io" ? "Bidir" : "Input") + "\n0 s:1\n5 s:Z\n.signalEnd\n";
    }
    doc += ".tocEnd\n";
    SStimulus stim;
    std::string error, text;
    ASSERT_TRUE(Collect(doc, stim, error)) << error;
    ASSERT_EQ(stim.driven.size(), std::size(names));
    SExportOptions opt;
    // "begin" is reserved and becomes begin_s, the name that the elaboration step below has to
    // use.
    opt.module = LegalHdlIdent("begin");
    // Quotes in the file name must be escaped inside the Verilog string, or the testbench would
    // not compile. That the file exists under exactly this name proves the escaping right.
    opt.vcdFile = "a \"quoted\" name.vcd";
    MakeHdlNames(stim, {opt.module});
    if (iverilog) {
        ASSERT_TRUE(WriteVerilogTestbench(stim, opt, text, error)) << error;
        WriteAll(m_dir / "tb.v", text);
        EXPECT_EQ(Run("iverilog -g2005 -o tb.vvp tb.v && vvp -n tb.vvp"), 0)
            << ReadAll(m_dir / "run.log") << text;
        EXPECT_TRUE(fs::exists(m_dir / "a \"quoted\" name.vcd"));
    }
    if (ghdl) {
        ASSERT_TRUE(WriteVhdlTestbench(stim, opt, text, error)) << error;
        WriteAll(m_dir / "tb.vhd", text);
        // Stops after elaboration: the question is whether the names compile, and the values are
        // checked by the other tests.
        EXPECT_EQ(Run("ghdl -a --std=08 tb.vhd && ghdl -e --std=08 begin_s"), 0)
            << ReadAll(m_dir / "run.log") << text;
    }
}

TEST_F(StimulusExportTest, RefusalsAndTimescales)
{
    // An enumerated signal has no bits to drive.
    SStimulus stim;
    std::string error, text;
    const std::string head = "# Pellivar Wave document\n.tocBody 1\n.resolution \"ns\"\n.precision \"ns\"\n";
    EXPECT_FALSE(Collect(head + ".signal \"st\" 17 0 ENUM\n.width 1\n0 v \"IDLE\"\n.signalEnd\n.tocEnd\n",
                         stim, error));
    EXPECT_NE(error.find("enumerated signal \"st\""), std::string::npos) << error;

    // Delays in a finer timescale are multiplied; a coarser one must divide them.
    ASSERT_TRUE(Collect(head + ".signal \"a\" 1 0 LOGIC\n.width 1\n0 s:0\n15 s:1\n.signalEnd\n.tocEnd\n",
                        stim, error))
        << error;
    SExportOptions opt;
    opt.timescale = "ps";
    ASSERT_TRUE(WriteVerilogTestbench(stim, opt, text, error)) << error;
    EXPECT_NE(text.find("`timescale 1ps / 1ps"), std::string::npos);
    // 15 ns are 15000 steps of 1 ps, counted from the event at 0.
    EXPECT_NE(text.find("#15000 a = 1'b1;"), std::string::npos) << text;
    opt.timescale = "10ns";
    // 15 ns would be one and a half steps of 10 ns. The writer has to refuse it, since rounding
    // would move the edge.
    EXPECT_FALSE(WriteVerilogTestbench(stim, opt, text, error));
    EXPECT_NE(error.find("time 15 ns is not a whole number of 10ns"), std::string::npos) << error;
    // Verilog allows just 1, 10 and 100 as the number in a timescale, and the VHDL writer is held
    // to reject 3 as well.
    opt.timescale = "3ns";
    EXPECT_FALSE(WriteVhdlTestbench(stim, opt, text, error));
    EXPECT_NE(error.find("unknown timescale"), std::string::npos) << error;
}

} // namespace
