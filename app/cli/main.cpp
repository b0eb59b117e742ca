// pellivar-cli: headless tools over the data library.
#include "nsim/store/SdsDump.h"
#include "nsim/store/SdsFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

const char* kUsage =
    "usage: pellivar-cli [--threads N] COMMAND FILE\n"
    "\n"
    "commands:\n"
    "  dump FILE    print the normalized dump of a result file: a line 'resolution UNIT',\n"
    "               then for every variable 'signal NAME WIDTH' and its changes as 'TIME VALUE'\n"
    "  stats FILE   load a result file and print its signal and change counts, the load\n"
    "               time and the memory used\n"
    "\n"
    "options:\n"
    "  --threads N  threads that read the file (default: every core)\n"
    "  --help       show this text\n";

int Usage(const char* msg)
{
    if (msg)
        std::fprintf(stderr, "pellivar-cli: %s\n", msg);
    std::fputs(kUsage, stderr);
    return 2;
}

bool Load(NSim::CSdsFile& file, const std::string& path, unsigned threads)
{
    NSim::SdsLoadOptions opt;
    opt.threads = threads;
    opt.tuneProcess = true; // this program is only the load
    const bool ok = file.Open(path, NSim::kSdsFileAuto, opt);
    for (const auto& w : file.GetWarnings())
        std::fprintf(stderr, "warning: %s\n", w.c_str());
    if (!ok)
        std::fprintf(stderr, "%s\n", file.GetError().c_str());
    return ok;
}

int Dump(const std::string& path, unsigned threads)
{
    NSim::CSdsFile file;
    if (!Load(file, path, threads))
        return 1;
    if (!NSim::WriteSdsDump(file, stdout)) {
        std::fprintf(stderr, "pellivar-cli: writing the dump failed\n");
        return 1;
    }
    return 0;
}

long PeakRssKb()
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

long CurrentRssKb()
{
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmRSS:", 6) == 0)
                kb = std::atol(line + 6);
        std::fclose(f);
    }
    return kb;
}

int Stats(const std::string& path, unsigned threads)
{
    NSim::CSdsFile file;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = Load(file, path, threads);
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok)
        return 1;
    const double secs = std::chrono::duration<double>(t1 - t0).count();
    long long bytes = 0;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes = std::ftell(f);
        std::fclose(f);
    }
    NSim::SimTime s = 0, e = 0;
    file.GetDataRange(s, e);
    std::string unit = file.GetResolution();
    while (!unit.empty() && unit.back() == ' ')
        unit.pop_back();
    const std::size_t changes = file.GetChangeCount();
    const std::size_t mem = file.MemoryBytes();
    std::printf("file %s\n", path.c_str());
    std::printf("bytes %lld\n", bytes);
    std::printf("signals %zu\n", file.GetVariableCount());
    std::printf("stores %zu\n", file.GetStoreCount());
    std::printf("changes %zu\n", changes);
    std::printf("resolution %s\n", unit.c_str());
    std::printf("range %d %d\n", static_cast<int>(s), static_cast<int>(e));
    std::printf("load_seconds %.3f\n", secs);
    std::printf("load_mb_per_s %.1f\n", secs > 0 ? bytes / 1e6 / secs : 0.0);
    std::printf("data_bytes %zu\n", mem);
    std::printf("bytes_per_change %.2f\n", changes ? static_cast<double>(mem) / changes : 0.0);
    std::printf("rss_kb %ld\n", CurrentRssKb());
    std::printf("peak_rss_kb %ld\n", PeakRssKb());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned threads = 0;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--threads" || a.rfind("--threads=", 0) == 0) {
            std::string n;
            if (a == "--threads") {
                if (i + 1 >= argc)
                    return Usage("--threads needs a number");
                n = argv[++i];
            } else {
                n = a.substr(10);
            }
            char* end = nullptr;
            const long v = std::strtol(n.c_str(), &end, 10);
            if (n.empty() || *end || v < 1 || v > 1024)
                return Usage("--threads needs a number from 1 to 1024");
            threads = static_cast<unsigned>(v);
            continue;
        }
        args.push_back(a);
    }
    if (args.empty())
        return Usage("no command given");
    const std::string& cmd = args[0];
    if (cmd == "dump" || cmd == "stats") {
        if (args.size() != 2)
            return Usage((cmd + " needs exactly one FILE").c_str());
        return cmd == "dump" ? Dump(args[1], threads) : Stats(args[1], threads);
    }
    return Usage(("unknown command '" + cmd + "'").c_str());
}
