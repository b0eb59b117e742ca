// Result-file data base: errors and warnings for bad input, signal naming,
// aliases, look-up and the browse tree.
#include "nsim/store/SdsFile.h"
#include "BytesRead.h"
#include "nsim/store/SdsDump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using NSim::CSdsFile;
using NSim::SdsBrowseNode;

namespace {

// PW_TEST_DATA has to be a string given by the build, the directory above vcd.
std::string Fixture(const char* name)
{
    return std::string(PW_TEST_DATA) + "/vcd/" + name;
}

const char* kHeader = "$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! a $end\n"
                      "$var wire 4 \" v [3:0] $end\n$upscope $end\n$enddefinitions $end\n";

// True if any entry has what as a part of it; an empty list gives false.
bool Contains(const std::vector<std::string>& list, const std::string& what)
{
    for (const auto& s : list)
        if (s.find(what) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(SdsFile, UnreadableInputGivesFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* error; // start of the message after "in.vcd:"
    };
    // The second text is split after \x7f because the 'E' would otherwise be read as another hex
    // digit of the escape.
    const Case cases[] = {
        {"", "1: empty file"},
        {"hello world\nthis is text\n", "1: not a value change dump"},
        {"\x7f"
         "ELF\x02\x01\x01\x00\x00\x00",
         "1: not a value change dump"},
        {"$date x $end\n", "1: the file ends before $enddefinitions"},
        {"$timescale 3 ns $end\n", "1: $timescale: expected 1, 10 or 100"},
        {"$timescale 1 ns $end\n$scope module m $end\n$var wire 1 ! $end\n",
         "3: $var: expected 'TYPE WIDTH ID NAME"},
        {"$scope module m $end\n\n$var wire 0 ! a $end\n", "3: $var: expected a width of at least 1"},
    };
    for (const Case& c : cases) {
        CSdsFile f;
        EXPECT_FALSE(f.OpenVcdText(c.text, "in.vcd")) << c.text;
        // rfind with position 0 looks only at the start, so the message must begin with the file,
        // the line and this text but may go on after it.
        EXPECT_EQ(f.GetError().rfind(std::string("in.vcd:") + c.error, 0), 0u) << f.GetError();
    }
}

TEST(SdsFile, DamagedLinesAreSkippedAndTheRestIsRead)
{
    struct Case
    {
        std::string body;
        std::string warning;    // part of the one warning
        std::string changesOfV; // dump lines of top/v<3:0>
    };
    const Case cases[] = {
        // Line numbers count the six header lines.
        {"#0\nb0 \"\n#5\nb1 \"\n#7\n1!\ngarbage\nb11 \"\n",
         "in.vcd:13: unexpected 'garbage' where a time (#...) or a value change was expected; the line was "
         "skipped and the rest of the file was read",
         "0 0000\n5 0001\n7 0011\n"},
        // Counted, the first one named.
        {"#0\nb0 \"\n#5\nb1 \"\n@@\n#7\n%%\nb11 \"\n#8\nb2 \"\nb111 \"\n",
         "in.vcd:11: unexpected '@@' where a time (#...) or a value change was expected; the line was "
         "skipped "
         "(3 damaged lines were skipped in all)",
         "0 0000\n5 0001\n7 0011\n8 0111\n"},
        {"#0\nb0 \"\n#5\nb1 \"\n#9\nb10", "in.vcd:12: the file ends in the middle of a value change",
         "0 0000\n5 0001\n"},
        {"#0\nb0 \"\n#5\nb1 \"\n#9\n1", "in.vcd:12: the file ends in the middle", "0 0000\n5 0001\n"},
        {"#0\nb0 \"\n#5\nb102 \"\n", "in.vcd:10: expected a binary value after 'b', found '102'", "0 0000\n"},
        {"#0\nb0 \"\n#x5\nb1 \"\n", "in.vcd:9: expected a time after '#'", "0 0001\n"},
        {"#0\nb0 \"\n#99999999999999999999999\n#5\nb1 \"\n", "in.vcd:9: time '#9999", "0 0000\n5 0001\n"},
        // A last line without its line end is dropped however well it reads:
        // a cut identifier may name another signal.
        {"#0\nb0 \"\n#5\nb1 \"\nb11 \"", "in.vcd:11: the file ends in the middle of a value change",
         "0 0000\n5 0001\n"},
        {"#0\nb0 \"\n1?\n#5\nb1 \"\n", "in.vcd:9: unknown identifier '?'", "0 0000\n5 0001\n"},
        // Found by fuzzing: an identifier never reaches over a line end.
        {"#0\nb0 \"\n#5\nb1\n#9\nb11 \"\n", "in.vcd:10: a value change without an identifier",
         "0 0000\n9 0011\n"},
        {"#0\nb0 \"\n#5\nb1 \"\n#3\nb11 \"\n", "in.vcd:11: time goes backwards", "0 0000\n5 0011\n"},
    };
    for (const Case& c : cases) {
        CSdsFile f;
        // Damage in the body is no reason to refuse the file; it opens and tells of the damage in
        // a warning.
        ASSERT_TRUE(f.OpenVcdText(kHeader + c.body, "in.vcd")) << f.GetError();
        // Even several damaged lines must add up to a single warning.
        ASSERT_EQ(f.GetWarnings().size(), 1u) << c.body;
        EXPECT_NE(f.GetWarnings()[0].find(c.warning), std::string::npos) << f.GetWarnings()[0];
        const std::string dump = NSim::SdsDumpText(f);
        // The signal line and the changes are looked for as one text, so no other change may stand
        // between the name and the first expected one.
        EXPECT_NE(dump.find("signal /top/v<3:0> 4\n" + c.changesOfV), std::string::npos) << dump;
    }
}

TEST(SdsFile, DeclarationsCutShortStillListTheVariables)
{
    CSdsFile f;
    // The text ends inside the second $var. The finished declaration of a is kept, the cut one is
    // not listed.
    ASSERT_TRUE(f.OpenVcdText("$scope module m $end\n$var wire 1 ! a $end\n$var wire", "in.vcd"));
    EXPECT_TRUE(Contains(f.GetWarnings(), "in.vcd:3: the file ends inside its declarations"));
    ASSERT_EQ(f.GetVariableCount(), 1u);
    EXPECT_EQ(f.GetVariable(0).name, "/m/a");
    EXPECT_EQ(f.GetChangeCount(), 0u);
}

TEST(SdsFile, FilesOnDisk)
{
    {
        CSdsFile f;
        ASSERT_TRUE(f.Open(Fixture("truncated_midline.vcd")));
        ASSERT_EQ(f.GetWarnings().size(), 1u);
        EXPECT_NE(f.GetWarnings()[0].find("truncated_midline.vcd:22: the file ends in the middle"),
                  std::string::npos);
    }
    {
        CSdsFile f;
        ASSERT_TRUE(f.Open(Fixture("overflow_fs_timescale.vcd")));
        EXPECT_EQ(f.GetResolution(), "10ns");
        EXPECT_TRUE(Contains(f.GetWarnings(),
                             "do not fit in 32 bits at its timescale (1fs); it was read in units of 10ns"));
        // Both start at -1, a value the checks below do not accept, so a call that sets nothing is
        // noticed.
        NSim::SimTime s = -1, e = -1;
        f.GetDataRange(s, e);
        EXPECT_EQ(s, 0);
        // 300000000 units of 10 ns are 3 s. In ns that would be 3000000000, past the 32-bit limit
        // of 2147483647, so 10ns is the finest unit that holds it.
        EXPECT_EQ(e, 300000000);
    }
    {
        CSdsFile f;
        EXPECT_FALSE(f.Open(Fixture("no_such_file.vcd")));
        EXPECT_NE(f.GetError().find("no_such_file.vcd: cannot open the file"), std::string::npos);
    }
    // The message must be about the kind of file, taken from the name's ending, and not about a
    // file that cannot be opened.
    for (const char* kind : {"wav", "van", "trc", "vec"}) {
        CSdsFile f;
        EXPECT_FALSE(f.Open(std::string("/tmp/result.") + kind));
        EXPECT_NE(f.GetError().find(std::string("reading ") + kind + " files is not supported yet"),
                  std::string::npos);
    }
}

TEST(SdsFile, ResolutionTextsOfEveryTimescale)
{
    // The texts are compared exactly, and the blank at the end of "100ms " is part of what is
    // expected. From 1 s up the unit is always "sec", and the factor goes into the times instead.
    const std::pair<const char*, const char*> cases[] = {
        {"1 fs", "fs"},      {"10fs", "10fs"},   {"100 fs", "100fs"},  {"1ps", "ps"},
        {"10 ps", "10ps"},   {"100ps", "100ps"}, {"1 ns", "ns"},       {"10 ns", "10ns"},
        {"100 ns", "100ns"}, {"1 us", "us"},     {"10us", "10us"},     {"100 us", "100us"},
        {"1 ms", "ms"},      {"10 ms", "10ms"},  {"100 ms", "100ms "}, {"1 s", "sec"},
        {"10 s", "sec"},     {"100 s", "sec"}};
    for (auto [ts, unit] : cases) {
        CSdsFile f;
        ASSERT_TRUE(f.OpenVcdText(std::string("$timescale ") + ts +
                                      " $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#3\n1!\n",
                                  "in.vcd"));
        EXPECT_EQ(f.GetResolution(), unit) << ts;
        std::string info;
        // The info item and GetResolution must give the same text.
        EXPECT_TRUE(f.GetInfo(NSim::kSdsInfoResolution, info));
        EXPECT_EQ(info, unit);
    }
    // Coarse timescales read in whole seconds.
    CSdsFile f;
    ASSERT_TRUE(f.OpenVcdText("$timescale 100 s $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#3\n1!\n",
                              "in.vcd"));
    // Time 3 at 100 s a step is 300 in units of a second.
    EXPECT_EQ(f.GetVariable(0).store->TimeAt(0), 300);
}

TEST(SdsFile, AliasesShareOneStoreAndNamesAreFound)
{
    CSdsFile f;
    // The 2 sets the same option that the read-once test below fills with its number of threads.
    ASSERT_TRUE(f.Open(Fixture("aliases.vcd"), NSim::kSdsFileAuto, {2}));
    ASSERT_EQ(f.GetVariableCount(), 6u);
    EXPECT_EQ(f.GetStoreCount(), 2u);
    // These are comparisons of the stores' addresses, not of their contents: six variables have
    // only two stores between them, and an alias points to the very same one.
    EXPECT_EQ(f.GetVariable(0).store, f.GetVariable(2).store);
    EXPECT_EQ(f.GetVariable(0).store, f.GetVariable(4).store);
    EXPECT_EQ(f.GetVariable(1).store, f.GetVariable(3).store);
    EXPECT_NE(f.GetVariable(0).store, f.GetVariable(1).store);

    const NSim::SdsVariable* q = f.FindVariable("/tb/dut/q<3:0>");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->width, 4u);
    EXPECT_TRUE(q->hasRange);
    EXPECT_EQ(q->msb, 3);
    EXPECT_EQ(q->lsb, 0);
    EXPECT_EQ(q->varType, "wire");
    // Look-up finds a name in other case too and gives the same variable. The range belongs to the
    // name, so the name without it is not found.
    EXPECT_EQ(f.FindVariable("/TB/DUT/Q<3:0>"), q);
    EXPECT_EQ(f.FindVariable("/tb/dut/q"), nullptr);
    EXPECT_EQ(f.GetFileType(), NSim::kSdsFileVcd);
    EXPECT_EQ(f.GetKind(), 1);
}

TEST(SdsFile, BrowseTreeListsScopesAndSignals)
{
    CSdsFile f;
    ASSERT_TRUE(f.Open(Fixture("aliases.vcd")));
    SdsBrowseNode* root = f.GetSignalTree();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), SdsBrowseNode::GetScopeDelimiter());
    // The delimiter alone is the path of the root itself.
    EXPECT_EQ(root->FindNode("/", 1, 1), root);

    // A delimiter at the end of the path does no harm; the node's own full path is given without
    // it.
    SdsBrowseNode* dut = root->FindNode("/tb/dut/", 1, 1);
    ASSERT_NE(dut, nullptr);
    EXPECT_EQ(dut->GetName(), "dut");
    EXPECT_EQ(dut->GetFullPath(), "/tb/dut");
    // With the last argument 1 the case of the letters does not matter; with 0 the same path finds
    // nothing.
    EXPECT_EQ(root->FindNode("/TB/Dut", 1, 1), dut);
    EXPECT_EQ(root->FindNode("/TB/Dut", 1, 0), nullptr);
    EXPECT_EQ(root->FindNode("/tb/nothing", 1, 1), nullptr);

    // Hierarchy lines follow the expanded state.
    root->SetExpanded(1, 0);
    std::vector<std::string> lines;
    root->GetDisplayList(lines, "", 37, 32000);
    EXPECT_EQ(lines, (std::vector<std::string>{"- /", "  + /tb"}));
    // Each level is opened by a call of its own; the list then shows '-' for the open scopes and
    // goes on down to core.
    root->FindNode("/tb", 1, 1)->SetExpanded(1, 0);
    dut->SetExpanded(1, 0);
    lines.clear();
    root->GetDisplayList(lines, "", 37, 32000);
    EXPECT_EQ(lines, (std::vector<std::string>{"- /", "  - /tb", "    - /tb/dut", "        /tb/dut/core"}));
    root->SetExpanded(0, 1); // collapsing closes everything below
    EXPECT_FALSE(dut->IsExpanded());

    std::vector<std::string> names;
    dut->GetDisplayList(names, "", 82, 32000);
    // This list holds only dut's own signals, by their bare names; clk_in of core is not among
    // them.
    EXPECT_EQ(names, (std::vector<std::string>{"clk", "q<3:0>"}));
    names.clear();
    // This one goes into the scopes below as well and puts the given prefix before each path, so
    // "/tb/" and "dut/clk" give "/tb/dut/clk".
    dut->GetDisplayList(names, "/tb/", 2, 2048);
    EXPECT_EQ(names, (std::vector<std::string>{"/tb/dut/clk", "/tb/dut/q<3:0>", "/tb/dut/core/clk_in"}));
    // Names from the root are the variables' full names; the maximum holds.
    names.clear();
    // The last argument limits the number of names. /tb/clk is listed twice, and both count
    // towards the 3.
    EXPECT_EQ(root->GetDisplayList(names, "", 2, 3), 3u);
    EXPECT_EQ(names, (std::vector<std::string>{"/tb/clk", "/tb/count<3:0>", "/tb/clk"}));
    for (const auto& n : names)
        EXPECT_NE(f.FindVariable(n), nullptr) << n;
}

TEST(SdsFile, InfoItemsAndNameColour)
{
    CSdsFile f;
    ASSERT_TRUE(f.Open(Fixture("crlf.vcd")));
    std::string s;
    EXPECT_TRUE(f.GetInfo(NSim::kSdsInfoVersion, s));
    // The line ends of this file have a carriage return, and none of it may be left in the text.
    EXPECT_EQ(s, "written with CRLF line ends");
    EXPECT_TRUE(f.GetInfo(NSim::kSdsInfoTimescale, s));
    EXPECT_EQ(s, "10 ps");
    // An item that has nothing to tell makes GetInfo return false.
    EXPECT_FALSE(f.GetInfo(NSim::kSdsInfoInstanceFile, s));
    // There is no colour until one is set, and HasSignalNameColor is how a caller tells the two
    // apart.
    EXPECT_FALSE(f.HasSignalNameColor());
    f.SetSignalNameColor(0x00B400);
    EXPECT_TRUE(f.HasSignalNameColor());
    EXPECT_EQ(f.GetSignalNameColor(), 0x00B400u);
}

namespace {

} // namespace

TEST(SdsFile, AFullReadReadsEachByteOnce)
{
    // Long declarations and a body of short time steps: the declarations,
    // the look at the file's end for its last time and the search for
    // split points must not read what the body's read reads again.
    std::string text = "$timescale 1 ps $end\n$scope module top $end\n";
    const int vars = 2000;
    for (int i = 0; i < vars; ++i)
        text += "$var wire 1 s" + std::to_string(i) + " w" + std::to_string(i) + " $end\n";
    text += "$upscope $end\n$enddefinitions $end\n";
    // Time steps are added until the text has at least 12 MiB, so a second read of any large part
    // would stand out in the count.
    for (int t = 0; text.size() < (12u << 20); ++t) {
        text += "#" + std::to_string(t * 10) + "\n";
        // Forty changes a step. k * 13 reaches 507 at most, less than the 2000 variables, so no
        // variable changes twice within a step.
        for (int k = 0; k < 40; ++k)
            text += ((t + k) % 2 ? "1s" : "0s") + std::to_string((t * 7 + k * 13) % vars) + "\n";
    }
    const std::string path = testing::TempDir() + "pw_read_once.vcd";
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before it is opened below.
    std::ofstream(path, std::ios::binary) << text;
    for (unsigned threads : {1u, 4u}) {
        const long long before = BytesRead();
        CSdsFile f;
        ASSERT_TRUE(f.Open(path, NSim::kSdsFileAuto, {threads})) << f.GetError();
        EXPECT_EQ(f.GetVariableCount(), static_cast<std::size_t>(vars));
        // A negative count means that the bytes read cannot be told here; then only the opening
        // and the number of variables are checked.
        if (before >= 0) {
            // Two percent above the size of the text is allowed, about 250 kB for 12 MiB. That
            // leaves room for small extra reads but not for reading the body again.
            EXPECT_LT(BytesRead() - before, static_cast<long long>(text.size() + text.size() / 50))
                << threads << " threads";
        }
    }
    std::remove(path.c_str());
}

namespace {

// Everything a data base tells of itself, as one text.
std::string Everything(CSdsFile& f)
{
    NSim::SimTime s = 0, e = 0;
    f.GetDataRange(s, e);
    std::string out = NSim::SdsDumpText(f) + "range " + std::to_string(s) + " " + std::to_string(e) + "\n";
    // This walks the item numbers from the first constant to the last and depends on that order.
    // An item without a text is written as "-", so missing and present items differ.
    for (int item = NSim::kSdsInfoResolution; item <= NSim::kSdsInfoMessages; ++item) {
        std::string info;
        out += "info " + std::to_string(item) + " " + (f.GetInfo(item, info) ? info : "-") + "\n";
    }
    std::vector<std::string> tree;
    f.GetSignalTree()->GetDisplayList(tree, "", NSim::kBrowseScopes | NSim::kBrowseSignals, 100000);
    for (const auto& line : tree)
        out += "tree " + line + "\n";
    out += "stores " + std::to_string(f.GetStoreCount()) + " changes " + std::to_string(f.GetChangeCount());
    return out;
}

} // namespace

// Each file is loaded at every asked resolution and then asked for every other one. A fresh read
// of the file at the second resolution is the measure for both ReadsAs and OpenFrom.
TEST(SdsFile, ACopyAtAnotherResolutionIsWhatReadingTheFileGives)
{
    const char* files[] = {"counter.vcd",
                           "fsm.vcd",
                           "shifter_golden.vcd",
                           "events_reals.vcd",
                           "overflow_fs_timescale.vcd",
                           "aliases.vcd",
                           "truncated_midline.vcd"};
    const std::string asks[] = {"", "fs", "ps", "10ps", "ns", "10ns", "us"};
    // These count how often each outcome came up, so that the test cannot pass with one of them
    // never tried.
    int shared = 0, scaled = 0, refused = 0;
    for (const char* name : files) {
        for (const std::string& first : asks) {
            CSdsFile loaded;
            ASSERT_TRUE(loaded.Open(Fixture(name), NSim::kSdsFileAuto, {0, first})) << loaded.GetError();
            for (const std::string& second : asks) {
                CSdsFile fresh;
                ASSERT_TRUE(fresh.Open(Fixture(name), NSim::kSdsFileAuto, {0, second}));
                const std::string want = Everything(fresh);
                const std::string where =
                    std::string(name) + " read for '" + first + "', asked '" + second + "'";
                // ReadsAs must be true exactly when the loaded data already tells the same as the
                // fresh read, so a wrong yes and a wrong no both fail.
                EXPECT_EQ(loaded.ReadsAs(second), Everything(loaded) == want) << where;
                CSdsFile copy;
                // OpenFrom may refuse, and the file then has to be read again. A refusal is
                // accepted only if the fresh read has another resolution than the loaded data.
                if (!copy.OpenFrom(loaded, second)) {
                    // Only a coarser unit, or times a read rounded, need the file again.
                    EXPECT_TRUE(fresh.GetResolution() != loaded.GetResolution()) << where;
                    ++refused;
                    continue;
                }
                EXPECT_EQ(Everything(copy), want) << where;
                // At the same resolution the copy must point to the loaded store itself; at
                // another one the times differ, so it needs a store of its own. Variable 0 stands
                // for all of them, and each file listed must have one.
                const bool same = copy.GetVariable(0).store == loaded.GetVariable(0).store;
                EXPECT_EQ(same, copy.GetResolution() == loaded.GetResolution()) << where;
                ++(same ? shared : scaled);
            }
        }
    }
    // Every way was taken.
    EXPECT_GT(shared, 0);
    EXPECT_GT(scaled, 0);
    EXPECT_GT(refused, 0);
}
