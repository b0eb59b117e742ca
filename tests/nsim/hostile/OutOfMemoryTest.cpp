// Running out of memory while reading a document or a port file is an error
// the user is told, never an abort.
#include "nsim/core/Group.h"
#include "nsim/core/TocFile.h"
#include "nsim/util/PortFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MemoryLimit.h"

namespace fs = std::filesystem;

namespace {

// A file with one line far longer than the memory the child may take.
std::string WriteHugeLine(const std::string& name, const std::string& head)
{
    const fs::path p = fs::temp_directory_path() / ("pw_oom_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream out(p, std::ios::binary);
    out << head;
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 96; ++i)
        out << chunk;
    out << "\n";
    return p.string();
}

} // namespace

TEST(OutOfMemory, TocAndPortFileReadersSayIt)
{
    if (!kMemoryLimitWorks)
        GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
    const std::string toc = WriteHugeLine("big.toc", ".signal ");
    const std::string prt = WriteHugeLine("big.prt", "input ");
    const int tocResult = RunWithMemoryLimit(32u << 20, [&] {
        NSim::CSdsGroup group;
        NSim::CTocFile f(toc);
        if (!f.OpenData(toc, "r"))
            return 5;
        if (f.ReadFile(&group, 0))
            return 3;
        return f.GetError() == toc + ": not enough memory to read this file" ? 0 : 4;
    });
    const int prtResult = RunWithMemoryLimit(32u << 20, [&] {
        NSim::CPortFile f;
        if (f.Read(prt))
            return 3;
        return f.GetError() == prt + ": not enough memory to read this file" ? 0 : 4;
    });
    fs::remove(toc);
    fs::remove(prt);
    EXPECT_EQ(tocResult, 0) << "-1: the reader aborted";
    EXPECT_EQ(prtResult, 0) << "-1: the reader aborted";
}
