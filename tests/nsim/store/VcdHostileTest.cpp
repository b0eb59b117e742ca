// Hostile and damaged dumps: the reader keeps what it can, says what it
// skipped, and never blocks, aborts or grows without bound.
#include "nsim/store/SdsDump.h"
#include "nsim/store/SdsFile.h"
#include "nsim/store/VcdReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using NSim::CSdsFile;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The inner #if
// sits on its own line because a compiler without __has_feature could not parse the call.
// RunningOutOfMemoryIsAnError reads this flag to skip itself.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const char* kTwo = "$timescale 1 ns $end\n$scope module m $end\n$var wire 1 ! a $end\n"
                   "$var wire 1 !! b $end\n$var real 64 % r $end\n$upscope $end\n$enddefinitions $end\n";

// A temporary folder of the test's own, removed at the end.
struct TempDir
{
    std::filesystem::path path;
    TempDir()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/pw_vcd_hostile_XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string File(const char* name, const std::string& text) const
    {
        const std::string p = (path / name).string();
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the caller opens, extends or reads the path.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

// Gives one "time value" line per stored change, such as "0 1\n5 0\n". An unknown name gives a
// text that matches no expected list, so the caller's comparison fails instead of a null pointer
// being followed.
std::string Changes(const CSdsFile& f, const char* name)
{
    const NSim::SdsVariable* v = f.FindVariable(name);
    if (!v)
        return "no such variable";
    std::string out, val;
    NSim::CChangeStore::Cursor c(v->store.get());
    for (c.Seek(0); c.Valid(); c.Next()) {
        c.Value(val);
        out += std::to_string(c.Time()) + " " + val + "\n";
    }
    return out;
}

// Linux gives ru_maxrss in kilobytes. It is the highest value the process has reached and never
// falls, so a difference of two calls shows only growth beyond the earlier peak.
long PeakRssMb()
{
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024;
}

} // namespace

TEST(VcdHostile, CutLastLineNeverGivesAValueToAnotherSignal)
{
    // "1!!" cut after "1!" would name a.
    for (unsigned threads : {1u, 3u}) {
        CSdsFile f;
        ASSERT_TRUE(f.OpenVcdText(std::string(kTwo) + "#0\n0!\n0!!\n#5\n1!", "in.vcd", {threads}));
        EXPECT_EQ(Changes(f, "/m/a"), "0 0\n");
        ASSERT_EQ(f.GetWarnings().size(), 1u);
        EXPECT_EQ(f.GetWarnings()[0].rfind("in.vcd:12: the file ends in the middle of a value change", 0), 0u)
            << f.GetWarnings()[0];
    }
    // A last line of only "$end" goes without a word.
    CSdsFile f;
    ASSERT_TRUE(f.OpenVcdText(std::string(kTwo) + "$dumpvars\n0!\n$end", "in.vcd"));
    EXPECT_TRUE(f.GetWarnings().empty());
    EXPECT_EQ(Changes(f, "/m/a"), "0 0\n");
}

TEST(VcdHostile, RealsBeyondTheRangeOfADouble)
{
    // The second value lies just past the largest double and rounds to minus infinity.
    // "0.0001e-330" and "1000e306" leave the range only once mantissa and exponent are taken
    // together (1e-334 and 1e309), so the exponent alone does not decide.
    const std::pair<const char*, double> cases[] = {
        {"1e309", HUGE_VAL},  {"-1.797693134862316e+308", -HUGE_VAL},
        {"1e-400", 0.0},      {"-1e-400", -0.0},
        {"0.0001e-330", 0.0}, {"1000e306", HUGE_VAL},
        {"1.5", 1.5},
    };
    for (auto [text, want] : cases) {
        CSdsFile f;
        ASSERT_TRUE(f.OpenVcdText(std::string(kTwo) + "#0\nr" + text + " %\n#1\n1!\n", "in.vcd")) << text;
        // The streamed text is evaluated only when the check fails, so element 0 is not read from
        // an empty list.
        EXPECT_TRUE(f.GetWarnings().empty()) << text << ": " << f.GetWarnings()[0];
        const NSim::SdsVariable* r = f.FindVariable("/m/r");
        ASSERT_EQ(r->store->Count(), 1u) << text;
        const double got = r->store->RealAt(0);
        EXPECT_EQ(got, want) << text;
        // -0.0 compares equal to 0.0, so the sign of a value that underflowed needs a check of its
        // own.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << text;
        EXPECT_EQ(Changes(f, "/m/a"), "1 1\n") << text; // read on
    }
}

TEST(VcdHostile, DamageInTheDeclarationsKeepsTheVariablesBeforeIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"$scope module m $end\n$var wire 1 ! a $end\n$var wire Q \" b $end\n$enddefinitions $end\n#0\n1!\n",
         "in.vcd:3: $var: expected a width of at least 1, found 'Q'"},
        {"$scope module m $end\n$var wire 1 ! a $end\n\x01upscope $end\n$enddefinitions $end\n#0\n1!\n",
         "in.vcd:3: expected a declaration keyword"},
        {"$scope module m $end\n$var wire 1 ! a $end\nb0 !\n", "in.vcd:3: expected a declaration keyword"},
    };
    for (auto [text, warning] : cases) {
        CSdsFile f;
        ASSERT_TRUE(f.OpenVcdText(text, "in.vcd")) << f.GetError();
        ASSERT_EQ(f.GetVariableCount(), 1u);
        EXPECT_EQ(f.GetVariable(0).name, "/m/a");
        ASSERT_EQ(f.GetWarnings().size(), 1u);
        EXPECT_EQ(f.GetWarnings()[0].rfind(warning, 0), 0u) << f.GetWarnings()[0];
        EXPECT_NE(f.GetWarnings()[0].find("the variables declared before it were read"), std::string::npos);
    }
}

TEST(VcdHostile, PipesAndFoldersAreRefusedWithoutWaiting)
{
    TempDir dir;
    // The pipe carries the .vcd ending, so its name gives no ground for the refusal; the kind of
    // file must.
    const std::string fifo = (dir.path / "dump.vcd").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening the pipe for reading would wait here for a writer.
    CSdsFile f;
    EXPECT_FALSE(f.Open(fifo));
    EXPECT_EQ(f.GetError(), fifo + ": not a regular file (a pipe or device cannot be read as a result file)");
    EXPECT_FALSE(f.Open(dir.path.string()));
    EXPECT_EQ(f.GetError(), dir.path.string() + ": is a folder, not a file");
}

// Half a gigabyte without one line end, or inside a comment that never
// ends: read in bounded pieces (the files are sparse: no disk is used).
TEST(VcdHostile, EndlessLinesAndCommentsAreReadInBoundedPieces)
{
    TempDir dir;
    struct Case
    {
        const char* name;
        std::string text; // followed by zero bytes up to 512 MB
        bool loads;
        const char* warning;
    };
    const Case cases[] = {
        {"body.vcd", std::string(kTwo) + "#0\n1!\n#5\n0!\n", true, "in.vcd"},
        {"comment.vcd", std::string(kTwo) + "#0\n1!\n$comment ", true, ""},
        {"header.vcd", "$timescale 1 ns $end\n$var wire 1 ! a $end\n$comment ", true,
         "the file ends inside its declarations"},
    };
    const long before = PeakRssMb();
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name, c.text);
        ASSERT_EQ(::truncate(path.c_str(), 1l << 29), 0);
        for (unsigned threads : {1u, 4u}) {
            if (threads > 1 && std::string(c.name) != "body.vcd")
                continue;
            CSdsFile f;
            ASSERT_EQ(f.Open(path, NSim::kSdsFileAuto, {threads}), c.loads) << c.name << f.GetError();
            if (std::string(c.name) == "body.vcd") {
                EXPECT_EQ(Changes(f, "/m/a"), "0 1\n5 0\n");
                ASSERT_EQ(f.GetWarnings().size(), 1u);
                EXPECT_NE(f.GetWarnings()[0].find(":12: a line longer than 64 MB; the line was skipped"),
                          std::string::npos)
                    << f.GetWarnings()[0];
            } else if (std::string(c.name) == "header.vcd") {
                ASSERT_EQ(f.GetWarnings().size(), 1u);
                EXPECT_NE(f.GetWarnings()[0].find(c.warning), std::string::npos) << f.GetWarnings()[0];
            } else {
                EXPECT_EQ(Changes(f, "/m/a"), "0 1\n");
            }
        }
        std::filesystem::remove(path);
    }
    // One check after the loop covers every case, because the peak never falls. The bound is less
    // than half of one file's size.
    EXPECT_LT(PeakRssMb() - before, 250);
}

// Out of memory: a clear error, never an abort. (Address limits and the
// sanitizers' shadow memory do not mix.)
TEST(VcdHostile, RunningOutOfMemoryIsAnError)
{
    if (kSanitized)
        GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
    TempDir dir;
    std::string text = "$timescale 1 ns $end\n$scope module m $end\n";
    // The text comes to roughly 15 MB, well under the 48 MB of headroom set below, so it is the
    // memory needed on top of the text that has to run out.
    for (int i = 0; i < 300000; ++i)
        text +=
            "$var wire 8 v" + std::to_string(i) + " sig_with_a_long_name_" + std::to_string(i) + " $end\n";
    text += "$upscope $end\n$enddefinitions $end\n#0\n";
    const std::string path = dir.File("big.vcd", text);
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    // The address limit cannot be confined to one call, so a child process takes it and the test
    // process keeps its own memory.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        long pages = 0;
        if (FILE* s = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(s, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(s);
        }
        // RLIMIT_AS counts everything already mapped, so the limit is the present size, the first
        // field of statm in pages, plus 48 MB.
        const rlim_t limit =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (48u << 20);
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_AS, &rl);
        CSdsFile f;
        // The exit code carries the result to the parent: 0 for the expected error, 3 if the file
        // loaded, 4 for another error. _exit also skips destructors, so the child does not delete
        // the folder that the parent still owns.
        const bool ok = f.Open(path, NSim::kSdsFileAuto, {1});
        ::_exit(ok ? 3 : f.GetError() == path + ": not enough memory to read this file" ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal, as abort does, has no exit code; this must hold before
    // WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(status)) << "the reader aborted";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Warnings name the same lines however the file is split and read.
TEST(VcdHostile, WarningsNameTheSameLinesInEveryWayOfReading)
{
    TempDir dir;
    std::string text = kTwo;
    for (int t = 0; t < 200; ++t) {
        text += "#" + std::to_string(t * 10) + "\n" + (t % 2 ? "1" : "0") + "!\n";
        if (t == 77)
            text += "garbage here\n";
        if (t == 120)
            text += "1?\n";
        if (t == 150)
            text += "#5\n";
    }
    text += "b1 !!";
    const std::string path = dir.File("warn.vcd", text);
    NSim::VcdData one;
    ASSERT_TRUE(NSim::ReadVcdFile(path, 1, one));
    ASSERT_EQ(one.warnings.size(), 4u);
    for (std::size_t chunk : {40u, 97u, 300u}) {
        NSim::VcdData many;
        ASSERT_TRUE(NSim::ReadVcdFile(path, 3, many, chunk));
        // Compares whole lists, so the texts, the line numbers and the order must all match the
        // read on one thread.
        EXPECT_EQ(many.warnings, one.warnings) << chunk;
    }
    // The warnings do not come in line order: 251 and 312 stand before 164.
    EXPECT_NE(one.warnings[0].find("warn.vcd:251: unknown identifier '?'"), std::string::npos)
        << one.warnings[0];
    EXPECT_NE(one.warnings[1].find("warn.vcd:312: time goes backwards"), std::string::npos)
        << one.warnings[1];
    EXPECT_NE(one.warnings[2].find("warn.vcd:164: unexpected 'garbage'"), std::string::npos)
        << one.warnings[2];
    EXPECT_NE(one.warnings[3].find("warn.vcd:411: the file ends in the middle"), std::string::npos)
        << one.warnings[3];
}
