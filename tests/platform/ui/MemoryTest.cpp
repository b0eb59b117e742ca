// Memory freed while a document closes goes back to the system, even what
// sits in another thread's heap behind a large heap pad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/wnd/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define PW_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PW_OWN_ALLOCATOR 1
#endif
#endif

namespace {

[[maybe_unused]] long AnonKb()
{
    std::ifstream f("/proc/self/status");
    for (std::string l; std::getline(f, l);)
        if (l.rfind("RssAnon:", 0) == 0)
            return std::atol(l.c_str() + 8);
    return -1;
}

} // namespace

TEST(Memory, FreedThreadHeapsGoBackWhileTheWorkRuns)
{
#if !defined(__GLIBC__) || defined(PW_OWN_ALLOCATOR)
    GTEST_SKIP() << "glibc's own allocator only";
#else
    constexpr std::size_t kPad = std::size_t{64} << 20;
    // As a big load leaves the process: a large pad and trim threshold.
    mallopt(M_TOP_PAD, static_cast<int>(kPad));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kPad));
    const long before = AnonKb();
    ASSERT_GT(before, 0);
    std::vector<char*> blocks;
    // A worker's heap holds the blocks, as the loader's threads do.
    std::thread([&] {
        for (int i = 0; i < 48 * 1024; ++i) {
            char* b = static_cast<char*>(std::malloc(1024));
            for (int k = 0; k < 1024; k += 256)
                b[k] = 1; // resident
            blocks.push_back(b);
        }
    }).join();
    EXPECT_GT(AnonKb() - before, 40 * 1024);
    AfxRunReturningMemory(
        [&] {
            for (char* b : blocks)
                std::free(b);
        },
        kPad, kPad);
    blocks.clear();
    blocks.shrink_to_fit();
    EXPECT_LT(AnonKb() - before, 8 * 1024) << "the freed blocks stayed resident";
    mallopt(M_TOP_PAD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}
