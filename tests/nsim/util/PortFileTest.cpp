/*
 * Checks the reader of port files, which list signal names by direction. Each test writes a small
 * file into a temporary directory, reads it back through qvGetPortNameList or CPortFile, and
 * compares the names or the exact error text. Names are appended to the caller's list on success,
 * while a file with a bad line adds nothing at all.
 */
#include "nsim/util/PortFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace NSim;
namespace fs = std::filesystem;

namespace {

// Googletest builds a new fixture for each test, so the directory is made before and removed after
// every one of them, and files do not carry over.
class PortFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        m_dir = fs::temp_directory_path() / ("pw_prt_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string write(const std::string& name, const std::string& text)
    {
        const fs::path p = m_dir / name;
        // Binary mode keeps "\r\n" and zero bytes exactly as given. The unnamed stream is closed
        // at the end of this statement, so the file is complete before its path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    fs::path m_dir;
};

} // namespace

TEST_F(PortFileTest, ReadsPortsByDirectionInFileOrder)
{
    // Mixes what the reader has to tolerate: CRLF endings, blank lines, a comment after the names,
    // a tab as separator, upper case, the short words "in" and "out", and a last line without a
    // newline.
    const std::string path = write("run.prt", "# ports of the counter\r\n"
                                              "PORTFILE 1\r\n"
                                              "\r\n"
                                              "input  /tb/dut/clk /tb/dut/rst_n   # reset is active low\r\n"
                                              "output /tb/dut/q<7:0>\r\n"
                                              "INOUT\t/tb/dut/bus<3:0>\r\n"
                                              "in /tb/dut/en\r\n"
                                              "out /tb/dut/carry");
    // The preset values show that names are added behind existing ones and that success clears an
    // old error text.
    std::vector<std::string> in, out, bidir = {"kept"};
    std::string err = "stale";
    ASSERT_EQ(qvGetPortNameList(path, in, eDirInput, &err), 1) << err;
    EXPECT_EQ(err, "");
    ASSERT_EQ(qvGetPortNameList(path, out, eDirOutput), 1);
    ASSERT_EQ(qvGetPortNameList(path, bidir, eDirBidir), 1);
    EXPECT_EQ(in, (std::vector<std::string>{"/tb/dut/clk", "/tb/dut/rst_n", "/tb/dut/en"}));
    EXPECT_EQ(out, (std::vector<std::string>{"/tb/dut/q<7:0>", "/tb/dut/carry"}));
    EXPECT_EQ(bidir, (std::vector<std::string>{"kept", "/tb/dut/bus<3:0>"}));

    // Outputs then bidirectional ports into one list, as the comparison walks them.
    std::vector<std::string> walk;
    ASSERT_EQ(qvGetPortNameList(path, walk, eDirOutput), 1);
    ASSERT_EQ(qvGetPortNameList(path, walk, eDirBidir), 1);
    EXPECT_EQ(walk.size(), 3u);
}

TEST_F(PortFileTest, FileWithoutVersionLineOrPortsOfADirection)
{
    const std::string path = write("a.prt", "input a b\n");
    CPortFile f;
    ASSERT_TRUE(f.Read(path)) << f.GetError();
    EXPECT_EQ(f.GetVersion(), 1);
    EXPECT_TRUE(f.Ports(eDirBidir).empty());
    // A number that is not one of the named directions has to give an empty list, not an
    // out-of-range access.
    EXPECT_TRUE(f.Ports(7).empty());
    std::vector<std::string> names;
    // A direction without ports is still a success; only the list stays empty.
    EXPECT_EQ(qvGetPortNameList(path, names, eDirBidir), 1);
    EXPECT_TRUE(names.empty());
}

TEST_F(PortFileTest, BadLinesAreReportedWithFileAndLine)
{
    struct Case
    {
        // This is a std::string because one case holds a zero byte, where a plain C string would
        // end.
        std::string text;
        std::string error; // after "FILE:"
    };
    const Case cases[] = {
        {"input a\nsideways b\n", "2: unknown direction \"sideways\" (expected input, output or inout)"},
        {"# c\n\noutput\n", "3: no port names after \"output\""},
        {"input a\nPORTFILE 1\n", "2: the PORTFILE version line must come before the ports"},
        {"PORTFILE 2\n", "1: port file version 2 is not supported (expected 1)"},
        {"PORTFILE one\n", "1: bad version line (expected \"PORTFILE 1\")"},
        {"PORTFILE 1\nPORTFILE 1\n", "2: a second PORTFILE version line"},
        {"input a b\noutput c a\n", "2: port \"a\" is already listed on line 1"},
        {"input a\n\x7f"
         "ELF\x01\x02\n",
         "2: not a text line (control character)"},
        {std::string("input a\0b\n", 10), "1: not a text line (control character)"},
    };
    for (const Case& c : cases) {
        const std::string path = write("bad.prt", c.text);
        // Several cases hold a good input line before the bad one, so an unchanged list shows that
        // nothing is handed over until the whole file has been read.
        std::vector<std::string> names = {"kept"};
        std::string err;
        EXPECT_EQ(qvGetPortNameList(path, names, eDirInput, &err), 0) << c.error;
        EXPECT_EQ(err, path + ":" + c.error);
        EXPECT_EQ(names, (std::vector<std::string>{"kept"}));
    }
}

TEST_F(PortFileTest, MissingFile)
{
    std::vector<std::string> names;
    std::string err;
    const std::string path = (m_dir / "none.prt").string();
    EXPECT_EQ(qvGetPortNameList(path, names, eDirInput, &err), 0);
    // No line was read, so the message carries only the path and no line number.
    EXPECT_EQ(err, path + ": cannot open the port file");
    EXPECT_EQ(qvGetPortNameList(path, names, eDirInput, nullptr), 0);
}
