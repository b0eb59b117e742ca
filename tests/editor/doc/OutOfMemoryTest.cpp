// Running out of memory while reading a signal list is an error the user is
// told, never an abort.
#include "EditorFixture.h"

#include <filesystem>
#include <fstream>

#include "MemoryLimit.h"

TEST(OutOfMemory, SignalListReaderSaysIt)
{
    if (!kMemoryLimitWorks)
        GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
    TempDir dir;
    const std::string path = dir.file("big.sig");
    {
        std::ofstream out(path, std::ios::binary);
        out << ".numSignalGroups 1\n.signalName ";
        const std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 96; ++i)
            out << chunk;
        out << "\n";
    }
    Editor e;
    const int result = RunWithMemoryLimit(32u << 20, [&] {
        int count = 0;
        std::string error;
        if (e.doc()->readSignalList(path, 0, &count, &error, false, nullptr))
            return 3;
        return error == path + ": not enough memory to read this file" ? 0 : 4;
    });
    EXPECT_EQ(result, 0) << "-1: the reader aborted";
}
