/*
 * Checks the helpers that turn signal paths into wave names, split strings, find the numbered
 * siblings of a result file, and test or normalize file paths. The name and split tests work on
 * strings alone. The others run on real files in a directory that TempDir makes before each test
 * and removes afterwards. Its touch method returns the full path of the file it creates, for use
 * as input or as an expected result.
 */
#include "nhdl/NameUtil.h"
#include "nhdl/PathUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(WaveName, HostPathsBecomeWaveNames)
{
    struct Case
    {
        const char* path;
        // Extra scope separator besides the dot and slash; with '\0' a colon is an ordinary
        // character, so "a:b" stays one name.
        char sep;
        const char* name;
    };
    // A range or index at the end of the path changes to angle brackets, while one on an inner
    // scope, as in gen[2], stays. An unclosed bracket remains part of the name. An escaped name
    // loses its backslash and the blanks that end it but keeps its inner dot. Input with no name
    // left gives an empty string.
    const Case cases[] = {
        {"top.cpu.data[7:0]", ':', "/top/cpu/data<7:0>"},
        {"/top/cpu/data[7:0]", ':', "/top/cpu/data<7:0>"},
        {"/top/cpu/data<7:0>", ':', "/top/cpu/data<7:0>"},
        {"top.cpu.data [7:0]", ':', "/top/cpu/data<7:0>"},
        {"top.cpu.data[3]", ':', "/top/cpu/data<3>"},
        {":top:cpu:data(7 downto 0)", ':', "/top/cpu/data<7:0>"},
        {"top:cpu:v(0 TO 3)", ':', "/top/cpu/v<0:3>"},
        {"top.clk", ':', "/top/clk"},
        {"clk", ':', "/clk"},
        {"  top//cpu/./clk  ", ':', "/top/cpu/clk"},
        {"top.gen[2].u.q[1:0]", ':', "/top/gen[2]/u/q<1:0>"},
        {"top.mem[3][7:0]", ':', "/top/mem<3><7:0>"},
        {"top.q[7:0", ':', "/top/q[7:0"},
        {"top.\\bus.x  .q", ':', "/top/bus.x/q"},
        {"top.m[WIDTH-1:0]", ':', "/top/m<WIDTH-1:0>"},
        {"a:b", '\0', "/a:b"},
        {"", ':', ""},
        {"[7:0]", ':', ""},
        {"/", ':', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NHdl::fullHierPathItem2WaveNameStr(c.path, c.sep), c.name) << c.path;
}

TEST(Split, AnyDelimiterWithOrWithoutEmptyFields)
{
    // Each character of the second argument is a delimiter on its own, and empty fields are
    // dropped unless the third argument asks for them.
    EXPECT_EQ(NHdl::split("a b,,c", " ,"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(NHdl::split("a,,c,", ",", true), (std::vector<std::string>{"a", "", "c", ""}));
    EXPECT_TRUE(NHdl::split("", ",").empty());
    // Keeping empty fields turns an empty input into one empty field, not into none.
    EXPECT_EQ(NHdl::split("", ",", true), (std::vector<std::string>{""}));
}

namespace {

class TempDir : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id and test name keep tests that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("pw_nhdl_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string touch(const std::string& name)
    {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before its path is returned.
        std::ofstream(dir / name) << "x";
        return (dir / name).string();
    }
    fs::path dir;
};

} // namespace

TEST_F(TempDir, NumberedSiblingsOfAResultFile)
{
    const std::string run = touch("run.vcd");
    for (const char* n : {"run1.vcd", "run_2.vcd", "run10.vcd", "run2.vcd", "run_1.vcd",
                          // not siblings:
                          "run01.vcd", "run_a.vcd", "run1.VCD", "run-1.vcd", "run.1.vcd", "run1.vcd.bak",
                          "rerun1.vcd", "run1.sig", "run_.vcd", "run12345678901.vcd"})
        touch(n);
    // A matching name is not enough: a directory is left out.
    fs::create_directory(dir / "run3.vcd");

    const std::string d = dir.string() + "/";
    // The base comes first, then the siblings by number and not by text, so 10 follows 2. For
    // equal numbers the plain form precedes the underscore: run1, then run_1.
    EXPECT_EQ(NHdl::listExistingNumeratedFileNames(run, 0),
              (std::vector<std::string>{run, d + "run1.vcd", d + "run_1.vcd", d + "run2.vcd", d + "run_2.vcd",
                                        d + "run10.vcd"}));
    // The limit counts the base too, so 2 leaves room for one sibling; 0 sets no limit.
    EXPECT_EQ(NHdl::listExistingNumeratedFileNames(run, 2), (std::vector<std::string>{run, d + "run1.vcd"}));

    // A numbered file is the base of its own series.
    EXPECT_EQ(NHdl::listExistingNumeratedFileNames(d + "run1.vcd", 0),
              (std::vector<std::string>{d + "run1.vcd"}));
    // A file that is not there has no series, even when numbered ones are.
    EXPECT_TRUE(NHdl::listExistingNumeratedFileNames(d + "gone.vcd", 0).empty());
    touch("gone1.vcd");
    EXPECT_TRUE(NHdl::listExistingNumeratedFileNames(d + "gone.vcd", 0).empty());
    EXPECT_TRUE(NHdl::listExistingNumeratedFileNames("", 0).empty());
}

TEST_F(TempDir, NumberedSiblingsWithoutExtensionOrDirectory)
{
    touch("dump");
    touch("dump7");
    touch("dump.vcd");
    EXPECT_EQ(NHdl::listExistingNumeratedFileNames((dir / "dump").string(), 0),
              (std::vector<std::string>{(dir / "dump").string(), (dir / "dump7").string()}));

    // The working directory belongs to the whole process, so it is restored before TearDown
    // deletes the directory. A bare name must come back with bare siblings, without a directory
    // prefix.
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    touch("dump_3.vcd");
    EXPECT_EQ(NHdl::listExistingNumeratedFileNames("dump.vcd", 0),
              (std::vector<std::string>{"dump.vcd", "dump_3.vcd"}));
    fs::current_path(old);
}

TEST_F(TempDir, PathUtilities)
{
    const std::string f = touch("a.vcd");
    EXPECT_TRUE(fileExists(f, 3));
    // Mode 0 asks only for existence, so a directory passes as well; mode 3 wants a regular file
    // that can be read.
    EXPECT_TRUE(fileExists(f, 0));
    EXPECT_FALSE(fileExists(dir.string(), 3)); // a directory is not a file
    EXPECT_TRUE(fileExists(dir.string(), 0));
    EXPECT_FALSE(fileExists((dir / "none").string(), 0));
    EXPECT_FALSE(fileExists("", 0));
    // Root can read a file whatever its permission bits say, so this check only holds for other
    // users.
    if (::geteuid() != 0) {
        fs::permissions(f, fs::perms::owner_read, fs::perm_options::remove);
        EXPECT_FALSE(fileExists(f, 3));
        EXPECT_TRUE(fileExists(f, kFileRegular));
    }

    // No x exists in the directory, so "x/.." has to cancel out by name.
    EXPECT_EQ(compareFileName(f, dir.string() + "/./x/../a.vcd"), 0);
    EXPECT_EQ(compareFileName("/w/x.vcd", "/w//x.vcd"), 0);
    EXPECT_NE(compareFileName("/w/x.vcd", "/w/X.vcd"), 0);
    fs::create_symlink(f, dir / "link.vcd");
    // A link compares equal to its target, so the comparison goes beyond the text of the two
    // paths.
    EXPECT_EQ(compareFileName(f, (dir / "link.vcd").string()), 0);

    EXPECT_EQ(qvAppendPath("/w", "a.prt"), "/w/a.prt");
    EXPECT_EQ(qvAppendPath("/w/", "a.prt"), "/w/a.prt");
    // An absolute second path replaces the first instead of being joined to it.
    EXPECT_EQ(qvAppendPath("/w", "/abs/a.prt"), "/abs/a.prt");
    EXPECT_EQ(qvAppendPath("", "a.prt"), "a.prt");

    EXPECT_EQ(qvpfRuntime::normalizePath("/w/./d/../run.vcd"), "/w/run.vcd");
    EXPECT_EQ(qvpfRuntime::normalizePath("sim\\out\\run.vcd"), "sim/out/run.vcd");
    EXPECT_EQ(qvpfRuntime::normalizePath("/w//d/"), "/w/d");
    EXPECT_EQ(qvpfRuntime::normalizePath("../x"), "../x");
    // A path that cancels out completely becomes "." and not an empty string, while a leading ".."
    // has nothing to cancel and stays.
    EXPECT_EQ(qvpfRuntime::normalizePath("a/.."), ".");
    EXPECT_EQ(qvpfRuntime::normalizePath("/"), "/");
    EXPECT_TRUE(qvIsUnix());
    EXPECT_TRUE(NHdl::fileExists(f, 3));
    EXPECT_EQ(NHdl::qvpfRuntime::normalizePath("a//b"), "a/b");
    EXPECT_FALSE(qvIsWin32s());
}
