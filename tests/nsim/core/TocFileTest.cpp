// The TOC body: round trips of every signal kind, reader errors, atomic saves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "nsim/core/Group.h"
#include "nsim/core/Mnemonic.h"
#include "nsim/core/SignalSet.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"
#include "nsim/gen/StimGenSet.h"

using namespace NSim;
namespace fs = std::filesystem;

namespace {

// Gives each test its own empty directory and freshly reset simulation variables, plus helpers
// that save and load a group through CTocFile. The tests compare whole files, so nothing from
// another test may leak in.
class TocFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run at the same time in
        // separate directories.
        m_dir = fs::temp_directory_path() / ("pw_toc_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run may have left a directory under the same name, and the tests that count
        // files need it empty.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The simulation variables are global to the process, so a cycle time set by an earlier
        // test would otherwise still be there.
        g_simVars.Reset();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const char* name) const { return (m_dir / name).string(); }

    // Binary mode keeps the bytes as they are on disk, which the file comparisons depend on.
    static std::string Read(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Replaces the whole file. The stream closes on return, so the text has been flushed before a
    // reader opens the path.
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream f(path, std::ios::binary);
        f << text;
    }

    // Saves group to path with the editor's records appended; 1 on success.
    static int Save(CSdsGroup& group, const std::string& path, bool records)
    {
        CTocFile toc(path);
        // On failure the function returns without committing, and the destructor of toc then
        // leaves the target file as it was.
        if (!toc.OpenData(path, "w") || !toc.WriteFile(&group))
            return 0;
        // The records go through the same FILE pointer after WriteFile, because the reader expects
        // them after the .tocEnd line that closes the body.
        if (records) {
            std::FILE* f = toc.GetFilePtr();
            std::fprintf(f, ".textAnnotation (%ld, %ld) (%ld, %ld)\n\"%s\"\n.textEnd\n", 40L, 12L, 80L, 20L,
                         "two\\nlines");
            std::fprintf(f, ".textEdgeAnnotation (%ld, \"%s\") (%ld, %ld) (%ld, %ld)\n\"%s\"\n.textEnd\n",
                         10L, "clk", 3L, -4L, 50L, 18L, "edge");
            std::fprintf(f, "\n.delayComment (%ld, %s) (%ld, %s) %ld \"%s\"\n", 10L, "clk", 25L, "d<7:0>", 1L,
                         "setup time");
            std::fprintf(f, ".delayArrow (%ld, %s) (%ld, %s) %ld\n", 30L, "clk", 35L, "clk", 2L);
            std::fprintf(f, ".timeMarker  %ld %s %s\n", 77L, "LABEL", "start here");
            // A marker without text is written as the word NULL and must read back with an empty
            // text.
            std::fprintf(f, ".timeMarker  %ld %s %s\n", 90L, "NULL", "NULL");
            // The mnemonic tables are written here, in the group of records, so a caller that
            // needs them in the file has to pass true for records.
            group.GetMnemonicSet()->WriteMnemonics(f);
        }
        return toc.Commit();
    }

    // Returns 1 on success and 0 when either the open or the read fails. The error text is copied
    // out in both cases because toc is gone once the function returns.
    static int Load(CSdsGroup& group, const std::string& path, std::string* error = nullptr)
    {
        CTocFile toc(path);
        if (!toc.OpenData(path, "r")) {
            if (error)
                *error = toc.GetError();
            return 0;
        }
        const int ok = toc.ReadFile(&group, 0);
        if (error)
            *error = toc.GetError();
        return ok;
    }

    fs::path m_dir;
};

// One signal of every kind, with every property set away from its default.
void buildDocument(CSdsGroup& g)
{
    // The settings in this block are compared again after loading, so they are chosen to be
    // recognisable in the copy.
    g.SetResolution("ps");
    g.SetTimePrecision("10ps");
    g.SetSignedData(false);
    // The cycle time ends up in the global simulation variables and not only in the group, so the
    // test has to reset those before it loads the file.
    g.SetCycleTime(250);

    CSignal* clk = g.AddSignalInRow("clk", CSignal::eKindEditable, 0, "-d");
    const int gen = g.GetGeneratorSet()->addDefaultGenerator(0, eStimGenClock, "clk", "clk");
    // Generator codes start at 1000, above the character codes used for plain states, so one event
    // field can hold either. A failed assertion returns from this function only; the calling test
    // carries on with a half-built group.
    ASSERT_GE(gen, 1000);
    clk->AddEvent(0, static_cast<StateCode>(gen));
    // The clock's region is stretched to 400, where the next event takes over with a plain 0.
    clk->ExtendEvent(0, 400);
    clk->AddEvent(400, State::Zero);
    clk->SetDirection(eDirInput);

    CSignal* bus = g.AddSignalInRow("d<7:0>", CSignal::eKindEditable, 1, "-d");
    bus->AddEvent(0, "00000000");
    bus->AddEvent(10, "1010x01z");
    // An event with an empty value is legal and must survive the save like the others.
    bus->AddEvent(20, "");
    bus->AddEvent(30, State::Invalid);
    bus->AddEvent(40, State::NoValue);
    bus->SetRadix(eRadixHex);
    bus->SetDirection(eDirBidir);
    bus->SetMnemonicState(1);
    // The table is named before it exists; it is added near the end of this function. The link is
    // by name, so this order works.
    bus->SetMnemonicTable("codes");

    CSignal* bit = g.AddSignalInRow("a b", CSignal::eKindEditable, 2, "-d"); // a blank in the name
    // Each character is used directly as a state code. The event count before the insertion sets
    // the time, so the 14 characters land at 0, 5, 10 and so on up to 65.
    for (char c : std::string("01XZUWLH-vi$(#"))
        bit->AddEvent(static_cast<SimTime>(bit->EventCount() * 5), static_cast<StateCode>(c));

    CSignal* en = g.AddSignalInRow("mode", CSignal::eKindEditable | CSignal::eKindEnumerated, 3, "-d");
    // The quotes and the backslash need escaping in the file, and the blanks need the quoted form.
    en->AddEvent(0, "IDLE \"quoted\" \\ back");
    en->AddEvent(7, "RUN");

    // A kind of 0 lacks the editable bit, which is what makes the signal read-only after loading.
    CSignal* ro = g.AddSignalInRow("locked", 0, 4, "-d");
    ro->AddEvent(3, State::One);

    // The overlay takes row 1, the same row as the bus it lies over, so row numbers need not be
    // unique.
    CSignal* ov = g.AddSignalInRow("shadow", CSignal::eKindEditable | CSignal::eKindOverlay, 1, "-d");
    ov->AddEvent(5, State::HighZ);

    // The cast relies on the signal set bit in the kind: with it the group creates an
    // SdsSignalSet.
    auto* set = static_cast<SdsSignalSet*>(
        g.AddSignalInRow("pair", CSignal::eKindEditable | CSignal::eKindSignalSet, 5, "-d"));
    CSignal* m1 = g.AddSignalInRow("p", CSignal::eKindEditable, 6, "-d");
    CSignal* m2 = g.AddSignalInRow("q", CSignal::eKindEditable, 7, "-d");
    m1->AddEvent(0, State::One);
    m2->AddEvent(0, State::Zero);
    m2->AddEvent(60, State::One);
    // The members are ordinary signals of the group with rows of their own; joining the set comes
    // as a separate step.
    set->AddToSet(m1);
    set->AddToSet(m2);

    CSignal* ex = g.AddSignalInRow("pq", CSignal::eKindEditable | CSignal::eKindExpression, 8, "-d");
    ASSERT_EQ(ex->CreateExpression("p*(q = b'0)"), 1);
    // The rise and fall delays differ so that a reader or writer that swapped them would be
    // noticed.
    ex->SetExprTransform(2, 3);

    // The values are matched against all eight bits: "0" stands for 00000000 and "h'0a" for
    // 00001010.
    g.AddMnemonicTable({"ZERO", "TEN"}, {"0", "h'0a"}, {"d<7:0>"}, "codes");
    g.GetGeneratorSet()->addTCLCodeString("set x 1");
}

} // namespace

// Saving, loading and saving again must give identical bytes. That alone would miss a property the
// writer leaves out both times, so the loaded group is also checked field by field.
TEST_F(TocFileTest, RoundTripKeepsEverySignalKind)
{
    CSdsGroup a;
    buildDocument(a);
    const std::string p1 = Path("one.toc");
    ASSERT_EQ(Save(a, p1, true), 1);

    // Without this reset the cycle time of 250 would still be set from building the document, and
    // the check below would pass even if the file did not carry it.
    g_simVars.Reset();
    CSdsGroup b;
    std::string error;
    ASSERT_EQ(Load(b, p1, &error), 1) << error;

    // Writing what was read gives the same file: nothing was lost or changed.
    const std::string p2 = Path("two.toc");
    // Save writes the editor's records from fixed text, not from what b has read. The byte
    // comparison therefore says something about the body and the mnemonic tables, while the
    // records are checked through GetRecords below.
    ASSERT_EQ(Save(b, p2, true), 1);
    EXPECT_EQ(Read(p1), Read(p2));

    EXPECT_EQ(b.GetResolution(), "ps");
    EXPECT_EQ(b.GetTimePrecision(), "10ps");
    EXPECT_FALSE(b.IsSignedData());
    long cycle = 0;
    g_simVars.Get(kSimCycleTime, cycle);
    EXPECT_EQ(cycle, 250);

    CSignal* bus = b.FindSignal("d<7:0>");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->GetRadix(), eRadixHex);
    EXPECT_EQ(bus->GetDirection(), eDirBidir);
    EXPECT_EQ(bus->GetRow(), 1);
    EXPECT_TRUE(bus->HasMnemonicTable());
    bus->SetTime(10);
    // The unknown bits were added in lower case and are shown in upper case.
    EXPECT_EQ(bus->GetStateString(0), "1010X01Z");
    bus->SetTime(0);
    // The text "ZERO" appears only if the table, its link to the bus and the mnemonic switch have
    // all come back.
    EXPECT_EQ(bus->GetEventText(), "ZERO");

    CSignal* en = b.FindSignal("mode");
    ASSERT_NE(en, nullptr);
    EXPECT_TRUE(en->IsEnumerated());
    en->SetTime(0);
    EXPECT_EQ(en->GetStateString(0), "IDLE \"quoted\" \\ back");

    EXPECT_TRUE(b.FindSignal("locked")->IsReadOnly());
    EXPECT_TRUE(b.FindSignal("shadow")->IsOverlay());
    ASSERT_NE(b.FindSignal("a b"), nullptr);
    // One event for each of the 14 state characters.
    EXPECT_EQ(b.FindSignal("a b")->EventCount(), 14);

    CSignal* set = b.FindSignal("pair");
    ASSERT_TRUE(set && set->IsSignalSet());
    EXPECT_EQ(static_cast<SdsSignalSet*>(set)->GetMemberCount(), 2);
    // Membership must be rebuilt on both sides: the set counts its members, and each member points
    // back to the set that was loaded with it.
    EXPECT_EQ(b.FindSignal("q")->GetParentSet(), set);

    CSignal* ex = b.FindSignal("pq");
    ASSERT_TRUE(ex && ex->IsExpression());
    EXPECT_EQ(ex->GetExpression(), "p*(q = b'0)");
    long r = 0, f = 0;
    ex->GetExprTransform(r, f);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(f, 3);

    CSignal* clk = b.FindSignal("clk");
    clk->SetTime(0);
    ASSERT_TRUE(isGeneratorCode(clk->GetState()));
    // The code stored in the event must resolve in the loaded group's own generator set, otherwise
    // the clock region would refer to nothing.
    ASSERT_NE(b.GetGeneratorSet()->getGenerator(clk->GetState()), nullptr);
    EXPECT_EQ(b.GetGeneratorSet()->getTCLCodeString(1), "set x 1");

    // The editor's records reached the callbacks with their fields.
    const auto& rec = b.GetRecords();
    // This has to be an assertion because the lines below index the list. The six are one text,
    // one edge, two delays and two markers; the mnemonic table is not among them.
    ASSERT_EQ(rec.size(), 6u);
    EXPECT_EQ(rec[0].kind, "text");
    EXPECT_EQ(rec[0].text, "two\nlines");
    EXPECT_EQ(rec[0].a, 40);
    EXPECT_EQ(rec[1].kind, "edge");
    EXPECT_EQ(rec[1].signal1, "clk");
    // The negative number shows that the sign survives parsing.
    EXPECT_EQ(rec[1].c, -4);
    EXPECT_EQ(rec[2].kind, "delay");
    EXPECT_EQ(rec[2].signal2, "d<7:0>");
    EXPECT_EQ(rec[2].text, "setup time");
    // A delay arrow has no text field, so its record must carry an empty text rather than one left
    // over from the record before it.
    EXPECT_EQ(rec[3].text, "");
    EXPECT_EQ(rec[4].kind, "marker");
    EXPECT_EQ(rec[4].text, "start here");
    EXPECT_EQ(rec[5].text, "");
}

TEST_F(TocFileTest, ResultSignalsAreNotSaved)
{
    CSdsGroup a;
    ASSERT_NE(a.ConnectData(PW_TEST_DATA "/vcd/counter.vcd"), nullptr);
    // The empty last argument takes the signal from the connected data, where "-d" creates one
    // that holds its own events.
    ASSERT_NE(a.AddSignalInRow("/tb/clk", 0, 0, ""), nullptr);
    a.AddSignalInRow("stim", CSignal::eKindEditable, 1, "-d")->AddEvent(0, State::One);
    ASSERT_EQ(Save(a, Path("r.toc"), false), 1);
    CSdsGroup b;
    ASSERT_EQ(Load(b, Path("r.toc")), 1);
    // The group had two signals when it was saved. Only the drawn one belongs in the document, as
    // the other can be read from its own data file.
    EXPECT_EQ(b.GetSignalCount(), 1);
    EXPECT_NE(b.FindSignal("stim"), nullptr);
}

TEST_F(TocFileTest, ReaderErrorsNameTheLine)
{
    struct Case
    {
        const char* text;
        int line;
        // Only a fragment of the message is compared, so the rest of the wording may change.
        const char* what;
    } cases[] = {
        {"", 1, "expected \".tocBody <version>\""},
        {"hello\n", 1, "expected \".tocBody"},
        {"# c\n.tocBody 9\n", 2, "not one this program reads"},
        {".tocBody 1\n.resolution \"parsec\"\n", 2, "resolution unit"},
        {".tocBody 1\n.signal \"a\" 1 0 LOGIC\n12x s:1\n", 3, "event time"},
        {".tocBody 1\n.signal \"a\" 1 0 LOGIC\n5 q:1\n", 3, "expected a state"},
        {".tocBody 1\n.signal \"a\" 1 0 LOGIC\n5 v \"open\n", 3, "closing quote"},
        {".tocBody 1\n.signal \"a\" 1 0 LOGIC\n.radix Hexagonal\n", 3, "radix"},
        {".tocBody 1\n.signal \"a\" 1 9999 LOGIC\n", 2, ".signal \"name\" kind row"},
        {".tocBody 1\n.signal \"a\" 1 0 LOGIC\n5 s:1\n", 4, ".signalEnd"},
        {".tocBody 1\n.signal \"a\" 1 0 LOGIC\n.signalEnd\n", 4, ".tocEnd"},
        {".tocBody 1\n.bogus\n", 2, "found \".bogus\""},
        {".tocBody 1\n.signal \" \" 1 0 LOGIC\n", 2, "name that is not empty"},
        {".tocBody 1\n.tocEnd\n.textAnnotation (1, 2) (3)\n", 3, ".textAnnotation (time, y)"},
        {".tocBody 1\n.tocEnd\n.textAnnotation (1, 2) (3, 4)\n\"t\"\n", 5, ".textEnd"},
        {".tocBody 1\n.tocEnd\n.mnemonicTable\n.Encodings\nA 1\n", 6, ".mnemonicEnd"},
        {".tocBody 1\n.tocEnd\nstray\n", 3, "found \"stray\""},
    };
    const std::string p = Path("bad.toc");
    for (const Case& c : cases) {
        Write(p, c.text);
        // A new group for each case keeps whatever was read before the error from affecting the
        // next one.
        CSdsGroup g;
        std::string error;
        EXPECT_EQ(Load(g, p, &error), 0) << c.text;
        const std::string where = p + ":" + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with path, line and colon.
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

// The four blocks share one target and must run in this order: the first three have to leave the
// old contents, and the last one replaces them. Each block ends the writer's life before the file
// is read, so whatever the destructor does is included in the check.
TEST_F(TocFileTest, FailedSaveKeepsThePreviousFile)
{
    const std::string p = Path("keep.toc");
    Write(p, "previous contents\n");
    CSdsGroup g;
    g.AddSignalInRow("a", CSignal::eKindEditable, 0, "-d")->AddEvent(0, State::One);

    { // abandoned by the caller
        CTocFile toc(p);
        ASSERT_EQ(toc.OpenData(p, "w"), 1);
        ASSERT_EQ(toc.WriteFile(&g), 1);
        // The body is complete at this point, so only this call stops the destructor from putting
        // it in place.
        toc.Abandon();
    }
    EXPECT_EQ(Read(p), "previous contents\n");

    { // the write fails under the editor's records: the close must not commit
        CTocFile toc(p);
        ASSERT_EQ(toc.OpenData(p, "w"), 1);
        ASSERT_EQ(toc.WriteFile(&g), 1);
        ::close(::fileno(toc.GetFilePtr())); // the disk goes away
        // A record this short may simply sit in the stream's buffer, so the return value of the
        // print proves little. The failure has to be picked up when the commit flushes the stream.
        std::fprintf(toc.GetFilePtr(), ".timeMarker  1 TIME NULL\n");
        EXPECT_EQ(toc.Commit(), 0);
        EXPECT_FALSE(toc.GetError().empty());
    }
    EXPECT_EQ(Read(p), "previous contents\n");

    { // WriteFile refused: the destructor leaves the target alone
        CTocFile toc(p);
        ASSERT_EQ(toc.OpenData(p, "w"), 1);
        // A refused write must also count as failed when the destructor runs, even though the file
        // was opened successfully.
        EXPECT_EQ(toc.WriteFile(nullptr), 0);
    }
    EXPECT_EQ(Read(p), "previous contents\n");

    { // success through the destructor alone replaces it
        // Commit is not called here: after a successful WriteFile the destructor finishes the save
        // by itself.
        CTocFile toc(p);
        ASSERT_EQ(toc.OpenData(p, "w"), 1);
        ASSERT_EQ(toc.WriteFile(&g), 1);
    }
    // New files carry body version 2, while the reader still accepts version 1, as the other tests
    // show.
    EXPECT_EQ(Read(p).rfind("# Pellivar Wave document\n.tocBody 2\n", 0), 0u);
    // No temporary file is left behind.
    int files = 0;
    // Only keep.toc may remain after three failed saves and one good one. The entries themselves
    // are not looked at, hence the attribute.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(m_dir))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(TocFileTest, SavingThroughALinkReplacesItsTarget)
{
    const std::string real = Path("real.toc");
    const std::string link = Path("link.toc");
    Write(real, "old\n");
    fs::create_symlink(real, link);
    CSdsGroup g;
    ASSERT_EQ(Save(g, link, false), 1);
    // Replacing the link's own path would turn it into a regular file and leave real.toc with its
    // old contents. The link and its target are both checked for that reason.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real).rfind("# Pellivar Wave document", 0), 0u);
}

TEST_F(TocFileTest, OpenFailuresAreReported)
{
    CTocFile toc;
    EXPECT_EQ(toc.OpenData(Path("missing.toc"), "r"), 0);
    EXPECT_NE(toc.GetError().find("missing.toc"), std::string::npos);
    // The same object is opened again after a failure. Missing parent directories are not created,
    // so opening for writing fails here.
    EXPECT_EQ(toc.OpenData(Path("no/such/dir/x.toc"), "w"), 0);
}

TEST_F(TocFileTest, WhatIsReadWritesBackReadably)
{
    // Found by the fuzzer: an expression signal without its text was
    // written with an empty expression that could not be read back.
    const char* inputs[] = {
        ".tocBody 1\n.signal \"e\" 9 0 EXPRESSION\n.signalEnd\n.tocEnd\n",
        ".tocBody 1\n.signal \"a\\\"b\\n\" 1 -1 LOGIC\n3 n:7\n4 n:40000\n.signalEnd\n.tocEnd\n",
    };
    // The second input combines awkward cases: a quote and a line break inside the name, a row of
    // -1, and states given as numbers, one small and one above 20000.
    for (const char* text : inputs) {
        CSdsGroup g;
        CTocFile toc(Path("in.toc"));
        // The text is parsed straight from memory; in.toc is never created and serves only as the
        // name the object was given.
        ASSERT_EQ(toc.ReadText(&g, text), 1) << toc.GetError();
        ASSERT_EQ(Save(g, Path("out.toc"), false), 1);
        CSdsGroup again;
        std::string error;
        EXPECT_EQ(Load(again, Path("out.toc"), &error), 1) << error;
        // What is compared is that the output can be read and holds as many signals, not that it
        // matches the input text.
        EXPECT_EQ(again.GetSignalCount(), g.GetSignalCount());
    }
}

TEST_F(TocFileTest, VersionOneFilesStillOpen)
{
    // A checked-in file of the first body version: later readers must open it.
    CSdsGroup g;
    std::string error;
    ASSERT_EQ(Load(g, PW_SOURCE_DIR "/tests/nsim/core/data/version1.toc", &error), 1) << error;
    long cycle = 0;
    g_simVars.Get(kSimCycleTime, cycle);
    EXPECT_EQ(cycle, 40);
    EXPECT_FALSE(g.IsSignedData());

    CSignal* data = g.FindSignal("data<3:0>");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDirection(), eDirOutput);
    data->SetTime(50);
    // The event text is a mnemonic here, so the table stored in the old file must be found and
    // switched on.
    EXPECT_EQ(data->GetEventText(), "LOAD");
    data->SetTime(125);
    EXPECT_EQ(data->GetStateString(0), "1Z01");
    data->SetTime(90);
    EXPECT_EQ(data->GetState(), State::Unknown);

    CSignal* ro = g.FindSignal("ro");
    ASSERT_NE(ro, nullptr);
    EXPECT_TRUE(ro->IsReadOnly());
    ro->SetTime(25);
    EXPECT_EQ(ro->GetState(), State::Mismatch);

    CSignal* clk = g.FindSignal("clk");
    // In expanded mode the clock's edges count as separate events. The first one after 0 is then
    // at 20 instead of the end of the whole region.
    clk->SetGenEventMode(eGenEventExpanded);
    clk->SetTime(0);
    EXPECT_EQ(clk->NextEvent(), 20);
    clk->SetTime(399);
    EXPECT_EQ(clk->NextEvent(), 400);
    // The state is read after NextEvent has reached 400, where the clock's region is over and no
    // value is in effect.
    EXPECT_EQ(clk->GetState(), State::NoValue);

    ASSERT_EQ(g.GetRecords().size(), 3u);
    EXPECT_EQ(g.GetRecords()[0].text, "first\nsecond"); // soft line breaks become hard ones
}

TEST_F(TocFileTest, SetMembersAndMnemonicsWithBlanksSurviveASave)
{
    CSdsGroup a;
    // Three of these names need quoting in the list, because of the comma, the blank and the
    // quotes; the third is plain and must stay unquoted.
    const std::vector<std::string> members = {"x,y", "p q", "d<3:0>", "say \"hi\""};
    auto* set = static_cast<SdsSignalSet*>(
        a.AddSignalInRow("bundle", CSignal::eKindEditable | CSignal::eKindSignalSet, 0, "-d"));
    // The list of names is set before any member exists, and it can already be read back. The
    // signals are created and added afterwards.
    set->SetMemberList(SdsSignalSet::JoinMemberList(members));
    EXPECT_EQ(set->GetMemberNames(), members);
    // Row 0 holds the set, so the members start at row 1.
    for (std::size_t i = 0; i < members.size(); ++i)
        set->AddToSet(a.AddSignalInRow(members[i], CSignal::eKindEditable, static_cast<int>(i) + 1, "-d"));
    CSignal* d = a.FindSignal("d<3:0>");
    d->SetMnemonicState(1);
    d->SetMnemonicTable("states");
    // "#3" would read as a comment and ".mnemonicEnd" as the end of the table if they were written
    // bare. The values are binary digits, so "10" stands for 0010 and not for ten.
    a.AddMnemonicTable({"IDLE STATE", "#3", "RUN", ".mnemonicEnd", "say \"go\""},
                       {"0", "11", "1", "10", "100"}, {"d<3:0>"}, "states");
    d->AddEvent(0, "0000");
    const std::string p1 = Path("blanks.toc");
    ASSERT_EQ(Save(a, p1, true), 1);
    const std::string text = Read(p1);
    // Plain names stay bare, as older files have them.
    EXPECT_NE(text.find(".list \"\\\"x,y\\\" \\\"p q\\\" d<3:0> \\\"say \\\\\\\"hi\\\\\\\"\\\"\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nRUN 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\"IDLE STATE\" 0\n"), std::string::npos) << text;

    CSdsGroup b;
    std::string error;
    ASSERT_EQ(Load(b, p1, &error), 1) << error;
    auto* back = static_cast<SdsSignalSet*>(b.FindSignal("bundle"));
    ASSERT_TRUE(back && back->IsSignalSet());
    EXPECT_EQ(back->GetMemberNames(), members);
    EXPECT_EQ(back->GetMemberCount(), 4);
    // A name with a blank must be recognised as one member and not as two.
    EXPECT_TRUE(back->ClaimsName("p q"));
    CSignal* bd = b.FindSignal("d<3:0>");
    ASSERT_NE(bd, nullptr);
    std::string name;
    const CMnemonic* table = b.GetMnemonicSet()->Find("states");
    ASSERT_NE(table, nullptr);
    const struct
    {
        // The lookup uses the full four bits while the table holds shorter values: "11" must match
        // 0011 as if it were filled with zeros on the left.
        const char* bits;
        const char* mnemonic;
    } cases[] = {{"0000", "IDLE STATE"},
                 {"0011", "#3"},
                 {"0001", "RUN"},
                 {"0010", ".mnemonicEnd"},
                 {"0100", "say \"go\""}};
    for (const auto& c : cases) {
        ASSERT_TRUE(table->GetValue(c.bits, name)) << c.bits;
        EXPECT_EQ(name, c.mnemonic);
    }
    // Read and written again: the same file.
    const std::string p2 = Path("again.toc");
    ASSERT_EQ(Save(b, p2, true), 1);
    // Compared with the first file's text, this shows that quoting does not pile up with each
    // save.
    EXPECT_EQ(Read(p2), text);
}
