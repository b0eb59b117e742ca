// Loads a result file with the data library alone and prints what the load
// cost, for the load benchmarks (the command-line tool links the editor too,
// which adds to its resident memory).
//   pw_load [--threads N] [--again RES] FILE     N 0: every core (the default)
// --again: then the same file in resolution RES, made from the loaded data
// (again_seconds, again_how) and read from the file (reread_seconds).
// Prints lines "key value": wall_seconds, cpu_seconds (user and system),
// user_seconds, sys_seconds, rss_kb after the load, peak_rss_kb, changes,
// data_bytes, threads.
#include "nsim/store/SdsFile.h"
#include "nsim/util/ProcessMemory.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace {

double Seconds(const timeval& tv)
{
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

int Usage()
{
    std::fprintf(stderr, "usage: pw_load [--threads N] [--again RES] FILE   (N 0: every core, the default)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned threads = 0;
    const char* path = nullptr;
    const char* again = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--threads" && i + 1 < argc) {
            const char* v = argv[++i];
            const char* ve = v + std::strlen(v);
            if (std::from_chars(v, ve, threads).ptr != ve || threads > 1024)
                return Usage();
        } else if (a == "--again" && i + 1 < argc) {
            again = argv[++i];
        } else if (!path && !a.empty() && a[0] != '-') {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (!path)
        return Usage();

    rusage r0, r1;
    getrusage(RUSAGE_SELF, &r0);
    const auto t0 = std::chrono::steady_clock::now();
    NSim::CSdsFile file;
    NSim::SdsLoadOptions opt;
    opt.threads = threads;
    opt.tuneProcess = true; // this program is only the load
    const bool ok = file.Open(path, NSim::kSdsFileAuto, opt);
    const auto t1 = std::chrono::steady_clock::now();
    getrusage(RUSAGE_SELF, &r1);
    for (const auto& w : file.GetWarnings())
        std::fprintf(stderr, "warning: %s\n", w.c_str());
    if (!ok) {
        std::fprintf(stderr, "%s\n", file.GetError().c_str());
        return 1;
    }
    const double user = Seconds(r1.ru_utime) - Seconds(r0.ru_utime);
    const double sys = Seconds(r1.ru_stime) - Seconds(r0.ru_stime);
    std::printf("file %s\n", path);
    std::printf("threads %u\n", threads ? threads : std::max(1u, std::thread::hardware_concurrency()));
    std::printf("wall_seconds %.3f\n", std::chrono::duration<double>(t1 - t0).count());
    std::printf("cpu_seconds %.3f\n", user + sys);
    std::printf("user_seconds %.3f\n", user);
    std::printf("sys_seconds %.3f\n", sys);
    std::printf("changes %zu\n", file.GetChangeCount());
    std::printf("data_bytes %zu\n", file.MemoryBytes());
    std::printf("rss_kb %ld\n", std::max(0L, NSim::ProcessStatusKb("VmRSS:")));
    std::printf("peak_rss_kb %ld\n", r1.ru_maxrss);
    if (again) {
        opt.resolution = again;
        const auto a0 = std::chrono::steady_clock::now();
        NSim::CSdsFile copy;
        const bool made = copy.OpenFrom(file, again, threads);
        const auto a1 = std::chrono::steady_clock::now();
        NSim::CSdsFile reread;
        if (!reread.Open(path, NSim::kSdsFileAuto, opt))
            return 1;
        const auto a2 = std::chrono::steady_clock::now();
        std::printf("again_how %s\n", !made                                           ? "reread"
                                       : copy.GetResolution() == file.GetResolution() ? "shared"
                                                                                       : "scaled");
        std::printf("again_seconds %.3f\n", std::chrono::duration<double>(a1 - a0).count());
        std::printf("reread_seconds %.3f\n", std::chrono::duration<double>(a2 - a1).count());
    }
    return 0;
}
