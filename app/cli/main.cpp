// pellivar-cli: headless tools over the data library.
#include "CompareCommand.h"
#include "nsim/core/Group.h"
#include "nsim/core/SimVars.h"
#include "nsim/core/TocFile.h"
#include "nsim/gen/StimGenSet.h"
#include "nsim/gen/StimulusExport.h"
#include "nsim/store/SdsDump.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/ProcessMemory.h"
#include "nsim/util/StringUtil.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// This is a printf format whose single %s takes the compare usage; a literal percent sign added
// here must be doubled.
const char* kUsage =
    "usage: pellivar-cli [--threads N] COMMAND FILE [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  dump FILE    print the normalized dump of a result file: a line 'resolution UNIT',\n"
    "               then for every variable 'signal NAME WIDTH' and its changes as 'TIME VALUE'.\n"
    "               For a document (.toc): its stimulus signals in row order, generators\n"
    "               expanded, over the document's range or --range START:END\n"
    "  stats FILE   load a result file and print its signal and change counts, the load\n"
    "               time and the memory used\n"
    "  export DOC.toc --to verilog|vhdl|vcd|toc -o OUT [--range START:END] [--module NAME]\n"
    "               [--timescale UNIT] [--vcd FILE]\n"
    "               write the document's stimulus as a testbench that drives it and dumps it\n"
    "               to --vcd (default OUT with the extension .vcd), as a VCD, or the document\n"
    "               itself as File > Save writes it\n"
    "%s"
    "\n"
    "options:\n"
    "  --threads N  threads that read the file (default: every core)\n"
    "  --range S:E  times in the document's resolution, S included, E excluded\n"
    "  --help       show this text\n";

// The text goes to stderr, which keeps stdout for data, and the returned 2 lets callers end with
// "return Usage(...)".
int Usage(const char* msg)
{
    if (msg)
        std::fprintf(stderr, "pellivar-cli: %s\n", msg);
    std::fprintf(stderr, kUsage, kCompareUsage);
    return 2;
}

// Warnings are printed whether or not the load succeeded, so they precede the error that ended it.
// A thread count of 0 stands for the default.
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
    // Linux gives ru_maxrss in kilobytes, which is why it is printed as kB without conversion.
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

int Stats(const std::string& path, unsigned threads)
{
    NSim::CSdsFile file;
    // The steady clock does not jump when the system time is set. Only the load lies between the
    // two readings, so the queries below do not count towards it.
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = Load(file, path, threads);
    const auto t1 = std::chrono::steady_clock::now();
    if (!ok)
        return 1;
    const double secs = std::chrono::duration<double>(t1 - t0).count();
    long long bytes = 0;
    // The size is needed just for the byte count and the rate; if the file cannot be opened here,
    // both print as 0.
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
    // Megabytes are 10^6 bytes: 50000000 bytes in 0.5 s print 100.0. The tests here and for
    // bytes_per_change keep a zero time or an empty file from dividing by zero.
    std::printf("load_mb_per_s %.1f\n", secs > 0 ? bytes / 1e6 / secs : 0.0);
    std::printf("data_bytes %zu\n", mem);
    std::printf("bytes_per_change %.2f\n", changes ? static_cast<double>(mem) / changes : 0.0);
    // A negative answer from the process status is shown as 0.
    std::printf("rss_kb %ld\n", std::max(0L, NSim::ProcessStatusKb("VmRSS:")));
    std::printf("peak_rss_kb %ld\n", PeakRssKb());
    return 0;
}

// The size test comes first because substr would otherwise start from a wrapped, huge offset when
// s is shorter than tail.
bool EndsWithNoCase(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && NSim::equalsNoCase(s.substr(s.size() - tail.size()), tail);
}

bool ParseRange(const std::string& text, NSim::SimTime& from, NSim::SimTime& to)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    long long a = 0, b = 0;
    const char* p = text.data();
    auto r1 = std::from_chars(p, p + colon, a);
    auto r2 = std::from_chars(p + colon + 1, p + text.size(), b);
    // Each number must fill its side of the first colon completely. "10:" fails on the empty half,
    // and "10:20:30" fails because the second number stops at the next colon.
    if (r1.ec != std::errc() || r1.ptr != p + colon || r2.ec != std::errc() || r2.ptr != p + text.size())
        return false;
    // The end is exclusive, so "5:5" would be an empty range and is refused. Comparing as long
    // long before the casts keeps large input from being cut down to a time that looks valid.
    if (a < 0 || b <= a || b > NSim::kEndOfTime)
        return false;
    from = static_cast<NSim::SimTime>(a);
    to = static_cast<NSim::SimTime>(b);
    return true;
}

// Reads a document and runs its custom generators; errors as FILE:LINE: text.
bool LoadDocument(const std::string& path, NSim::CSdsGroup& group)
{
    // A directory can be opened like a file on some platforms, so the path is tested before the
    // reader gets it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "%s: not a regular file\n", path.c_str());
        return false;
    }
    NSim::CTocFile toc(path);
    if (!toc.OpenData(path, "r")) {
        std::fprintf(stderr, "%s: cannot be opened\n", path.c_str());
        return false;
    }
    if (!toc.ReadFile(&group)) {
        std::fprintf(stderr, "%s\n", toc.GetError().c_str());
        return false;
    }
    toc.Close();
    std::string error;
    // A document without a generator set has nothing to expand and counts as loaded.
    if (NSim::CStimGenSet* gens = group.GetGeneratorSet(); gens && !gens->expandCustomGenerators(error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Fills both group and stim for the caller. The document is loaded first, so an unreadable file is
// reported ahead of a bad range; an empty range text selects the document's default range.
bool CollectDocument(const std::string& path, const std::string& range, NSim::CSdsGroup& group,
                     NSim::SStimulus& stim)
{
    if (!LoadDocument(path, group))
        return false;
    NSim::SimTime from = 0, to = 0;
    if (!range.empty()) {
        if (!ParseRange(range, from, to)) {
            std::fprintf(stderr, "pellivar-cli: --range needs START:END with 0 <= START < END\n");
            return false;
        }
    } else {
        NSim::DefaultStimulusRange(group, group.GetCycleTime(), from, to);
    }
    std::string error;
    if (!NSim::CollectStimulus(group, from, to, stim, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

int DumpDocument(const std::string& path, const std::string& range)
{
    NSim::CSdsGroup group;
    NSim::SStimulus stim;
    if (!CollectDocument(path, range, group, stim))
        return 1;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    for (const auto& w : stim.warnings)
        if (w.rfind("renamed", 0) != 0) // HDL names do not show in a dump
            std::fprintf(stderr, "warning: %s\n", w.c_str());
    const std::string text = NSim::StimulusDumpText(stim);
    // The flush pushes buffered bytes out while a failure, such as a full disk, can still change
    // the exit code.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "pellivar-cli: writing the dump failed\n");
        return 1;
    }
    return 0;
}

struct SExportArgs
{
    std::string doc, to, out, range, module, timescale, vcd;
};

// The toc target copies the document and returns early, without using the range, module, timescale
// or VCD name. The other three targets share the collected stimulus and the options built from it.
int Export(const SExportArgs& a)
{
    if (a.to != "verilog" && a.to != "vhdl" && a.to != "vcd" && a.to != "toc")
        return Usage("--to needs verilog, vhdl, vcd or toc");
    if (a.out.empty())
        return Usage("export needs -o OUT");
    NSim::CSdsGroup group;
    if (a.to == "toc") {
        // The document as File > Save writes it: the body anew, then the
        // editor's records as they stand.
        if (!LoadDocument(a.doc, group))
            return 1;
        // The source text is held in memory before the output is opened, so the records are still
        // at hand if both paths name the same file.
        std::ifstream in(a.doc, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t records = std::string::npos;
        // Looks for .tocEnd alone on its line: at the start of the text or after a newline, and
        // followed by a line end or the end of the text. Other occurrences are stepped over by 7,
        // the length of the word.
        for (std::size_t at = 0; (at = text.find(".tocEnd", at)) != std::string::npos; at += 7)
            if ((at == 0 || text[at - 1] == '\n') &&
                (at + 7 == text.size() || text[at + 7] == '\n' || text[at + 7] == '\r')) {
                // The records begin after the marker's line: in ".tocEnd\nabc" the newline is at 7
                // and the records start at 8. Without a newline the offset becomes the text size,
                // and nothing is appended.
                records = text.find('\n', at);
                records = records == std::string::npos ? text.size() : records + 1;
                break;
            }
        NSim::CTocFile toc(a.out);
        if (!toc.OpenData(a.out, "w") || !toc.WriteFile(&group)) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", a.out.c_str(), toc.GetError().c_str());
            // Gives up the started output in place of the Commit that would complete it.
            toc.Abandon();
            return 1;
        }
        // The records have to follow the body, so they go out after WriteFile and before Commit.
        if (records != std::string::npos && records < text.size())
            std::fwrite(text.data() + records, 1, text.size() - records, toc.GetFilePtr());
        if (!toc.Commit()) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", a.out.c_str(), toc.GetError().c_str());
            return 1;
        }
        return 0;
    }
    NSim::SStimulus stim;
    if (!CollectDocument(a.doc, a.range, group, stim))
        return 1;
    NSim::SExportOptions opt;
    std::string stem = std::filesystem::path(a.doc).stem().string();
    // For top.toc the default name is top_tb. The result can differ from the name asked for, and
    // the warning below is limited to names the user typed.
    opt.module = NSim::LegalHdlIdent(a.module.empty() ? stem + "_tb" : a.module);
    if (!a.module.empty() && opt.module != a.module)
        std::fprintf(stderr, "warning: module name \"%s\" written as %s\n", a.module.c_str(),
                     opt.module.c_str());
    // Needs the final module name, since that name and its _drv form are handed over along with
    // the signals. The warnings are printed afterwards so that any added here appear too.
    NSim::MakeHdlNames(stim, {opt.module, opt.module + "_drv"});
    opt.timescale = a.timescale;
    // Only the last extension is replaced: out/top.v gives out/top.vcd, and a name without one
    // gets .vcd appended.
    opt.vcdFile = a.vcd.empty() ? std::filesystem::path(a.out).replace_extension(".vcd").string() : a.vcd;
    for (const auto& w : stim.warnings)
        std::fprintf(stderr, "warning: %s\n", w.c_str());
    std::string text, error;
    // The writers fill a string, and OUT is written only once they succeed, so a failed conversion
    // does not touch an existing file.
    const bool ok = a.to == "verilog" ? NSim::WriteVerilogTestbench(stim, opt, text, error)
                    : a.to == "vhdl"  ? NSim::WriteVhdlTestbench(stim, opt, text, error)
                                      : NSim::WriteStimulusVcd(stim, opt, text, error);
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", a.doc.c_str(), error.c_str());
        return 1;
    }
    if (!NSim::WriteExportFile(a.out, text, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// Works in two passes: the first takes out the global options, and the second interprets what is
// left by command. Global options may therefore stand before or after the command, except with
// compare.
int main(int argc, char** argv)
{
    unsigned threads = 0;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The comparison takes options of its own.
        if (!args.empty() && args[0] == "compare") {
            // Once compare is the command, the rest is passed on unread, including --help. A
            // --threads placed before it is still consumed by this loop.
            args.push_back(a);
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::printf(kUsage, kCompareUsage);
            return 0;
        }
        if (a == "--threads" || a.rfind("--threads=", 0) == 0) {
            std::string n;
            if (a == "--threads") {
                if (i + 1 >= argc)
                    return Usage("--threads needs a number");
                n = argv[++i];
            } else {
                // 10 is the length of "--threads=".
                n = a.substr(10);
            }
            char* end = nullptr;
            const long v = std::strtol(n.c_str(), &end, 10);
            // *end refuses trailing characters such as "8x". The empty text needs its own test
            // because strtol leaves end at the terminator there, and a number too large for long
            // is returned as the largest long, which the upper limit catches.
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
    if (cmd == "compare")
        return RunCompareCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    // Must come before the general dump branch, which would hand the document to the result file
    // reader.
    if (cmd == "dump" && args.size() >= 2 && EndsWithNoCase(args[1], ".toc")) {
        std::string range;
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--range" && i + 1 < args.size())
                range = args[++i];
            else
                return Usage(("unknown option '" + args[i] + "' for dump").c_str());
        }
        return DumpDocument(args[1], range);
    }
    if (cmd == "dump" || cmd == "stats") {
        if (args.size() != 2)
            return Usage((cmd + " needs exactly one FILE").c_str());
        return cmd == "dump" ? Dump(args[1], threads) : Stats(args[1], threads);
    }
    if (cmd == "export") {
        SExportArgs a;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::string& o = args[i];
            // Advances the shared index i, so the loop does not meet the value again as an
            // argument. On a missing value it returns false and leaves the target unchanged; o
            // still refers to the option, which the message below names.
            auto value = [&](std::string& into) {
                if (i + 1 >= args.size())
                    return false;
                into = args[++i];
                return true;
            };
            bool ok = true;
            if (o == "--to")
                ok = value(a.to);
            else if (o == "-o" || o == "--output")
                ok = value(a.out);
            else if (o == "--range")
                ok = value(a.range);
            else if (o == "--module")
                ok = value(a.module);
            else if (o == "--timescale")
                ok = value(a.timescale);
            else if (o == "--vcd")
                ok = value(a.vcd);
            else if (!o.empty() && o[0] == '-')
                return Usage(("unknown option '" + o + "' for export").c_str());
            else if (a.doc.empty())
                a.doc = o;
            else
                return Usage("export takes one document");
            if (!ok)
                return Usage((o + " needs a value").c_str());
        }
        if (a.doc.empty())
            return Usage("export needs DOC.toc");
        return Export(a);
    }
    return Usage(("unknown command '" + cmd + "'").c_str());
}
