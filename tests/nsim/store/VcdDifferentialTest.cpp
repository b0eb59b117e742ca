// The reader against the plain second reader, on the fixtures and on
// generated dumps that mix every construct the reader must handle.
#include "RefVcd.h"

#include "nsim/store/SdsDump.h"
#include "nsim/store/SdsFile.h"
#include "nsim/store/VcdReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

namespace {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string DumpOf(const NSim::VcdData& data);

std::string OurDump(const std::string& text, unsigned threads, std::size_t chunk)
{
    NSim::VcdData data;
    // Through the data base so that naming and the dump are the real ones.
    NSim::CSdsFile file;
    NSim::SdsLoadOptions opt;
    opt.threads = threads;
    if (chunk == 0) {
        if (!file.OpenVcdText(text, "gen.vcd", opt))
            return "error: " + file.GetError();
        return NSim::SdsDumpText(file);
    }
    // Small chunks only reach the reader directly; rebuild the dump from it.
    if (!NSim::ReadVcdBuffer(text, "gen.vcd", threads, data, chunk))
        return "error: " + data.error;
    return DumpOf(data);
}

// The same read from a file on disk: the body then comes in pieces.
std::string OurFileDump(const std::string& text, unsigned threads, std::size_t chunk)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pw_vcd_diff_" + std::to_string(::getpid()) + ".vcd");
    std::ofstream(path, std::ios::binary) << text;
    NSim::VcdData data;
    const bool ok = NSim::ReadVcdFile(path.string(), threads, data, chunk);
    std::filesystem::remove(path);
    return ok ? DumpOf(data) : "error: " + data.error;
}

std::string DumpOf(const NSim::VcdData& data)
{
    std::string unit = data.resolution;
    while (!unit.empty() && unit.back() == ' ')
        unit.pop_back();
    std::string out = "resolution " + unit + "\n";
    std::string v;
    for (const auto& var : data.vars) {
        out += "signal " + var.name + " " + std::to_string(var.width) + "\n";
        NSim::CChangeStore::Cursor c(var.store.get());
        for (c.Seek(0); c.Valid(); c.Next()) {
            c.Value(v);
            out += std::to_string(c.Time()) + " " + v + "\n";
        }
    }
    return out;
}

// A random dump: nested and escaped scopes, every variable kind, aliases,
// short and upper-case vectors, nine-valued states, comments with '#' lines,
// dump sections, repeated and backward times, CRLF, and times that need
// rescaling.
std::string Generate(unsigned seed)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const bool crlf = pick(4) == 0;
    const char* nl = crlf ? "\r\n" : "\n";
    std::ostringstream o;
    const char* scales[] = {"1 fs", "10fs", "100 ps", "1ns", "10 us", "1 ms", "100 s", "1 s"};
    o << "$date today $end" << nl << "$version gen " << seed << " $end" << nl;
    o << "$timescale " << scales[pick(8)] << " $end" << nl;
    struct V
    {
        std::string id;
        int width;
        char kind; // l r e
    };
    std::vector<V> vars;
    int depth = 0;
    int nextId = 0;
    auto newId = [&]() {
        std::string id;
        int n = nextId++;
        do {
            id += static_cast<char>(33 + n % 94);
            n /= 94;
        } while (n);
        return id;
    };
    const int nvars = 1 + pick(25);
    for (int i = 0; i < nvars; ++i) {
        if (pick(4) == 0) {
            const char* kinds[] = {"module", "task", "function", "begin", "fork", "interface"};
            o << "$scope " << kinds[pick(6)] << " " << (pick(5) == 0 ? "\\esc.s" : "s") << depth << "_" << i
              << " $end" << nl;
            ++depth;
        } else if (depth > 0 && pick(5) == 0) {
            o << "$upscope $end" << nl;
            --depth;
        }
        V v;
        const int t = pick(10);
        if (!vars.empty() && pick(6) == 0) {
            v = vars[static_cast<std::size_t>(pick(static_cast<int>(vars.size())))]; // alias
        } else {
            v.id = newId();
            v.kind = t == 0 ? 'r' : (t == 1 ? 'e' : 'l');
            v.width = v.kind == 'l' ? (pick(3) == 0 ? 1 + pick(70) : 1) : 1;
        }
        const std::string type = v.kind == 'r'   ? "real"
                                 : v.kind == 'e' ? "event"
                                                 : (pick(2) ? "wire" : "reg");
        o << "$var " << type << " " << (v.kind == 'r' ? 64 : v.width) << " " << v.id << " ";
        if (pick(6) == 0)
            o << "\\weird/n$" << i << " ";
        else
            o << "n" << i;
        if (v.kind == 'l' && v.width > 1)
            o << (pick(2) ? " [" : "[") << v.width - 1 << ":0]";
        else if (v.kind == 'l' && pick(4) == 0)
            o << " [" << pick(9) << "]";
        o << " $end" << nl;
        vars.push_back(v);
    }
    while (depth-- > 0)
        o << "$upscope $end" << nl;
    o << "$enddefinitions $end" << nl;
    const bool huge = pick(5) == 0;
    unsigned long long t = 0;
    const char* states = "01xzXZuwlhUWLH-";
    auto value = [&](const V& v) {
        std::ostringstream s;
        if (v.kind == 'r') {
            const double choices[] = {0.0, 1.5, -2.25, 1e300, 3.141592653589793, 0.1};
            s << "r" << choices[pick(6)] << " " << v.id;
        } else if (v.kind == 'e' || v.width == 1) {
            s << (v.kind == 'e' ? '1' : states[pick(pick(3) ? 4 : 15)]) << v.id;
        } else {
            s << (pick(2) ? "b" : "B");
            const int len = 1 + pick(v.width);
            for (int k = 0; k < len; ++k)
                s << states[pick(pick(3) ? 2 : 15)];
            s << " " << v.id;
        }
        return s.str();
    };
    o << "#0" << nl << "$dumpvars" << nl;
    for (const V& v : vars)
        o << value(v) << nl;
    o << "$end" << nl;
    const int steps = pick(400);
    for (int s = 0; s < steps; ++s) {
        const int what = pick(20);
        if (what == 0) {
            o << "$comment" << nl << "#999 not a time" << nl << "$end" << nl;
        } else if (what == 1) {
            o << "$dumpoff" << nl;
            for (const V& v : vars)
                if (v.kind == 'l')
                    o << (v.width == 1 ? "x" : "bx ") << v.id << nl;
            o << "$end" << nl;
        } else if (what == 2 && t > 5) {
            o << "#" << t - 3 << nl; // backwards: kept at the latest time
        } else if (what < 8) {
            t += huge ? 1000000000ull * (1 + static_cast<unsigned long long>(pick(1000000)))
                      : static_cast<unsigned long long>(pick(4));
            o << "#" << t << nl;
        } else {
            o << value(vars[static_cast<std::size_t>(pick(static_cast<int>(vars.size())))]) << nl;
        }
    }
    return o.str();
}

// A long dump of a few busy signals: many blocks and bursts per signal,
// second changes at one time (some going back to the value before), states
// that widen blocks, long time gaps, vectors of 2 to 100 bits.
// Where two long dumps first differ ("" when they do not): a plain string
// comparison would print megabytes.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ga = static_cast<bool>(std::getline(x, la)), gb = static_cast<bool>(std::getline(y, lb));
        if (!ga && !gb)
            return "";
        if (ga != gb || la != lb)
            return "line " + std::to_string(line) + ": '" + (ga ? la : "(end)") + "' against '" +
                   (gb ? lb : "(end)") + "'";
    }
}

// One and two characters, the two-character ones starting with another's.
std::string LongId(int i)
{
    return i % 3 == 0 ? std::string(1, static_cast<char>('!' + i + 1)) + "x"
                      : std::string(1, static_cast<char>('!' + i));
}

std::string GenerateLong(unsigned seed)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int widths[] = {1, 1, 1, 1, 1, 2, 4, 8, 64, 65, 100, 1, 8, 1, 64};
    const int nv = static_cast<int>(sizeof widths / sizeof widths[0]);
    // The last ones: three characters starting with a two- and a
    // one-character identifier, four starting with a two-character one, and
    // a real.
    std::vector<std::string> ids;
    for (int i = 0; i < nv - 4; ++i)
        ids.push_back(LongId(i));
    ids.push_back(LongId(0) + "q");
    ids.push_back(LongId(1) + "qq");
    ids.push_back(LongId(3) + "qq");
    ids.push_back(LongId(4) + "r");
    std::ostringstream o;
    o << "$timescale 1ps $end\n$scope module top $end\n";
    for (int i = 0; i < nv; ++i)
        o << "$var " << (i == nv - 1 ? "real" : "wire") << " " << widths[i] << " "
          << ids[static_cast<std::size_t>(i)] << " v" << i
          << (widths[i] > 1 && i != nv - 1 ? " [" + std::to_string(widths[i] - 1) + ":0]" : std::string())
          << " $end\n";
    o << "$upscope $end\n$enddefinitions $end\n";
    std::vector<std::string> last(static_cast<std::size_t>(nv), std::string());
    unsigned long long t = 0;
    for (int step = 0; step < 30000; ++step) {
        const int r = pick(100);
        t += r < 5 ? 0
                   : (r == 5 ? 30000 + static_cast<unsigned long long>(pick(100000))
                             : 1 + static_cast<unsigned long long>(pick(50)));
        o << "#" << t << "\n";
        for (int k = 1 + pick(6); k-- > 0;) {
            const int i = pick(nv);
            const std::string& id = ids[static_cast<std::size_t>(i)];
            // Now and then a line ends in blanks, a tab or CR LF.
            const int end = pick(40);
            const char* eol = end == 0 ? " \n" : end == 1 ? "\t\n" : end == 2 ? "\r\n" : "\n";
            if (i == nv - 1) {
                o << "r" << pick(1000) / 8.0 << " " << id << eol;
                continue;
            }
            std::string v;
            if (pick(8) == 0 && !last[static_cast<std::size_t>(i)].empty()) {
                v = last[static_cast<std::size_t>(i)]; // the same value again
            } else if (widths[i] == 1) {
                v = std::string(1, pick(30) == 0 ? "xzXZuw-"[pick(7)] : static_cast<char>('0' + pick(2)));
            } else {
                const char* alpha = pick(25) == 0 ? "01xz" : "01";
                const int len = pick(4) == 0 ? 1 + pick(widths[i]) : widths[i];
                for (int d = 0; d < len; ++d)
                    v += alpha[pick(static_cast<int>(std::strlen(alpha)))];
            }
            last[static_cast<std::size_t>(i)] = v;
            o << (widths[i] == 1 ? v : (pick(10) ? "b" : "B") + v + " ") << id << eol;
        }
    }
    return o.str();
}

std::vector<std::filesystem::path> Fixtures()
{
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PW_TEST_DATA) + "/vcd"))
        if (e.path().extension() == ".vcd")
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(VcdDifferential, EveryFixtureAgreesWithPlainReader)
{
    const auto files = Fixtures();
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        const std::string text = ReadAll(f);
        std::string err;
        const std::string ref = RefVcd::Dump(text, err);
        if (ref.empty())
            continue; // files that are not dumps at all are checked elsewhere
        EXPECT_EQ(OurDump(text, 1, 0), ref);
        EXPECT_EQ(OurDump(text, 4, 97), ref);
    }
}

TEST(VcdDifferential, GeneratedDumpsAgreeOnOneAndManyThreads)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        const std::string text = Generate(seed);
        std::string err;
        const std::string ref = RefVcd::Dump(text, err);
        ASSERT_FALSE(ref.empty()) << err;
        ASSERT_EQ(OurDump(text, 1, 0), ref) << text;
        ASSERT_EQ(OurDump(text, 3, 1 + seed % 200), ref) << text;
    }
}

TEST(VcdDifferential, LongBusyDumpsAgreeOnOneAndManyThreads)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const std::string text = GenerateLong(seed);
        std::string err;
        const std::string ref = RefVcd::Dump(text, err);
        ASSERT_FALSE(ref.empty()) << err;
        ASSERT_EQ(FirstDifference(OurDump(text, 1, 0), ref), "");
        ASSERT_EQ(FirstDifference(OurDump(text, 1, 100000), ref), "");
        ASSERT_EQ(FirstDifference(OurDump(text, 3, 50000 + seed * 7919), ref), "");
    }
}

// Found by fuzzing: time went back across a split and the piece then ended
// in damage; what came before the damage must still be held at the latest time.
TEST(VcdDifferential, DamageAfterTimeWentBackAcrossSplits)
{
    const std::string text = "$var wire 1 # clk $end\n$var wire 4 ! q [3:0] $end\n$enddefinitions $end\n"
                             "#0\n0#\nb0 !\n#4900\n1#\n#1255\n0#\n#1260\nb1 !\n1#\n#1300\n0#\n1#1 !\nb11 !\n";
    std::string err;
    const std::string ref = RefVcd::Dump(text, err);
    ASSERT_FALSE(ref.empty()) << err;
    for (std::size_t chunk = 1; chunk < 40; ++chunk)
        ASSERT_EQ(OurDump(text, 3, chunk), ref) << chunk;
}

namespace {

// The shapes of real designs' dumps: thousands of signals with identifiers
// of one to six characters, mostly scalars toggling in long runs, wide
// vectors with x and z, a $dumpvars block of every signal, and times of ten
// and more digits.
std::string GenerateDesignLike(unsigned seed, int signals)
{
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto id = [](int i) {
        std::string s;
        // Past a few thousand, six-character codes (longer than the dense table takes).
        int v = i < 9000 ? i : i * 7919 + 900000;
        do {
            s += static_cast<char>('!' + v % 94);
            v /= 94;
        } while (v);
        return s;
    };
    std::vector<int> widths(static_cast<std::size_t>(signals));
    std::ostringstream o;
    o << "$timescale 1ps $end\n$scope module tb $end\n$scope module dut $end\n";
    for (int i = 0; i < signals; ++i) {
        const int w = pick(10) == 0 ? (pick(2) ? 32 : 70 + pick(60)) : 1;
        widths[static_cast<std::size_t>(i)] = w;
        o << "$var wire " << w << " " << id(i) << " \\n" << i << "_" << (w > 1 ? "bus" : "net") << " $end\n";
    }
    o << "$upscope $end\n$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    auto value = [&](int w) {
        std::string v;
        const char* alpha = pick(4) == 0 ? "01xz" : "01";
        for (int d = 0; d < w; ++d)
            v += alpha[pick(static_cast<int>(std::strlen(alpha)))];
        return v;
    };
    for (int i = 0; i < signals; ++i) {
        const int w = widths[static_cast<std::size_t>(i)];
        o << (w == 1 ? value(1) : "b" + value(w) + " ") << id(i) << "\n";
    }
    o << "$end\n";
    unsigned long long t = 1000000000000ull; // thirteen digits
    for (int step = 0; step < 300; ++step) {
        t += 1 + static_cast<unsigned long long>(pick(5000));
        o << "#" << t << "\n";
        // A run of scalars across many nets, then a few vectors.
        const int first = pick(signals);
        for (int k = 0; k < 40; ++k) {
            const int i = (first + k * 13) % signals;
            const int w = widths[static_cast<std::size_t>(i)];
            o << (w == 1 ? std::string(1, "01xz"[pick(10) ? pick(2) : 2 + pick(2)]) : "b" + value(w) + " ")
              << id(i) << "\n";
        }
    }
    return o.str();
}

} // namespace

// Found by fuzzing: a piece that starts at a damaged time line holds
// changes that happen at the time reached before it.
TEST(VcdDifferential, DamagedTimeLineAtASplit)
{
    const std::string text = "$var wire 1 # clk $end\n$var wire 4 ! q [3:0] $end\n$enddefinitions $end\n"
                             "#0\n0#\nb0 !\n#10\n1#\n#1x5\nb11 !\n0#\n#20\nb111 !\n";
    std::string err;
    const std::string ref = RefVcd::Dump(text, err);
    ASSERT_FALSE(ref.empty()) << err;
    for (std::size_t chunk = 1; chunk < 40; ++chunk) {
        ASSERT_EQ(OurDump(text, 3, chunk), ref) << chunk;
        ASSERT_EQ(OurFileDump(text, 3, chunk), ref) << chunk;
    }
}

TEST(VcdDifferential, DesignLikeDumpsAgreeFromMemoryAndFromFile)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        const std::string text = GenerateDesignLike(seed, seed == 1 ? 12000 : 3000);
        std::string err;
        const std::string ref = RefVcd::Dump(text, err);
        ASSERT_FALSE(ref.empty()) << err;
        ASSERT_EQ(FirstDifference(OurDump(text, 1, 0), ref), "");
        ASSERT_EQ(FirstDifference(OurDump(text, 3, 20000 + seed * 977), ref), "");
        ASSERT_EQ(FirstDifference(OurFileDump(text, 1, 0), ref), "");
        ASSERT_EQ(FirstDifference(OurFileDump(text, 4, 30000 + seed * 331), ref), "");
    }
}

// From a file the body is read in pieces that end at line ends: every
// construct must read the same across a piece's end.
TEST(VcdDifferential, FilesReadInPiecesAgree)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const std::string text = Generate(seed);
        std::string err;
        const std::string ref = RefVcd::Dump(text, err);
        ASSERT_FALSE(ref.empty()) << err;
        ASSERT_EQ(OurFileDump(text, 3, 64 + seed * 7), ref) << text;
    }
}

namespace {

std::vector<std::string> WarningsOf(const std::string& text, unsigned threads, std::size_t chunk,
                                    bool fromFile)
{
    NSim::VcdData data;
    if (!fromFile) {
        EXPECT_TRUE(NSim::ReadVcdBuffer(text, "w.vcd", threads, data, chunk)) << data.error;
        return data.warnings;
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pw_vcd_warn_" + std::to_string(::getpid()) + ".vcd");
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_TRUE(NSim::ReadVcdFile(path.string(), threads, data, chunk)) << data.error;
    std::filesystem::remove(path);
    for (auto& w : data.warnings)
        if (w.rfind(path.string(), 0) == 0)
            w = "w.vcd" + w.substr(path.string().size());
    return data.warnings;
}

} // namespace

// Time that goes back and stays below the latest time for many splits, and
// unknown identifiers all over: each is told once, at its first line, however
// many pieces the body is read in.
TEST(VcdDifferential, WarningsAreTheSameHoweverTheBodyIsSplit)
{
    std::string text = "$var wire 1 # clk $end\n$var wire 4 ! q [3:0] $end\n$enddefinitions $end\n"
                       "#0\n0#\nb0 !\n#5000\n1#\n";
    for (int t = 100; t < 1500; t += 10)
        text += "#" + std::to_string(t) + "\n" + (t % 20 ? "1#\n" : "0#\n") + (t % 70 ? "b1 !\n" : "1?\n");
    text += "#6000\n0#\n";
    const std::vector<std::string> one = WarningsOf(text, 1, 0, false);
    const std::vector<std::string> want = {
        "w.vcd:23: unknown identifier '?' (and 19 more changes of unknown identifiers); those changes "
        "were skipped",
        "w.vcd:9: time goes backwards; those changes were kept at the latest time reached"};
    EXPECT_EQ(one, want);
    for (std::size_t chunk : {13u, 40u, 97u, 300u}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(WarningsOf(text, 3, chunk, false), one);
        EXPECT_EQ(WarningsOf(text, 1, chunk, false), one);
        EXPECT_EQ(WarningsOf(text, 4, chunk, true), one);
        EXPECT_EQ(WarningsOf(text, 1, chunk, true), one);
    }
}

// Long runs of short vectors with x and z, between time lines that go
// forward, stand still and go back: the common lines of an RTL dump.
TEST(VcdDifferential, ShortFourStateVectorsBetweenTimeLines)
{
    std::mt19937 rng(7);
    std::string text = "$timescale 1ps $end\n$var wire 4 ! a [3:0] $end\n$var wire 8 \" b [7:0] $end\n"
                       "$var wire 1 # c $end\n$var wire 12 $ d [11:0] $end\n$enddefinitions $end\n#0\n";
    unsigned long long t = 0;
    for (int step = 0; step < 3000; ++step) {
        const unsigned r = rng() % 20;
        t = r == 0 && t > 50 ? t - 37 : t + (r == 1 ? 0 : 1 + rng() % 90000000);
        text += "#" + std::to_string(t) + (r == 2 ? "\r\n" : "\n");
        for (const char* id : {"!", "\"", "$"}) {
            const int w = id[0] == '!' ? 4 : id[0] == '"' ? 8 : 12;
            std::string v;
            for (int d = 0; d < w - static_cast<int>(rng() % 3); ++d)
                v += "01xzXZ"[rng() % (rng() % 4 ? 2 : 6)];
            text += "b" + v + " " + id + "\n";
        }
        text += std::string(1, "01xz"[rng() % 4]) + "#\n";
    }
    std::string err;
    const std::string ref = RefVcd::Dump(text, err);
    ASSERT_FALSE(ref.empty()) << err;
    EXPECT_EQ(FirstDifference(OurDump(text, 1, 0), ref), "");
    EXPECT_EQ(FirstDifference(OurDump(text, 3, 4000), ref), "");
    EXPECT_EQ(FirstDifference(OurFileDump(text, 1, 0), ref), "");
    EXPECT_EQ(FirstDifference(OurFileDump(text, 4, 9000), ref), "");
}

// Binary values of every length around the word sizes the parse takes them
// in (1 to 70 digits), some with an x or z, on a 70-bit and a 40-bit bus.
TEST(VcdDifferential, BinaryValuesOfEveryLength)
{
    std::mt19937 rng(5);
    std::string text =
        "$var wire 70 ! a [69:0] $end\n$var wire 40 \" b [39:0] $end\n$enddefinitions $end\n#0\n";
    for (int step = 1; step < 1500; ++step) {
        text += "#" + std::to_string(step * 10) + "\n";
        for (const char* id : {"!", "\""}) {
            const int len = 1 + static_cast<int>(rng() % 70);
            std::string v;
            for (int d = 0; d < len; ++d)
                v += "01xZ"[rng() % (rng() % 8 ? 2 : 4)];
            text += "b" + v + " " + id + "\n";
        }
    }
    std::string err;
    const std::string ref = RefVcd::Dump(text, err);
    ASSERT_FALSE(ref.empty()) << err;
    EXPECT_EQ(FirstDifference(OurDump(text, 1, 0), ref), "");
    EXPECT_EQ(FirstDifference(OurDump(text, 3, 5000), ref), "");
}

// A 1-bit signal given vector values ("b10", "bx1", "bZ", none at all): read
// the same however the body is split.
TEST(VcdDifferential, OneBitSignalGivenVectorValues)
{
    std::string text = "$var wire 1 # c $end\n$var wire 1 % d $end\n$enddefinitions $end\n#0\n0#\n";
    const char* values[] = {"b10 #", "bx1 #", "bZ #", "b1 #", "b #", "B0 #", "b01x %", "1#", "bzz #"};
    for (int t = 1; t < 400; ++t)
        text += "#" + std::to_string(t * 10) + "\n" + values[t % 9] + "\n" + (t % 3 ? "1%\n" : "0%\n");
    std::string err;
    const std::string ref = RefVcd::Dump(text, err);
    const std::string one = OurDump(text, 1, 0);
    ASSERT_FALSE(ref.empty()) << err;
    EXPECT_EQ(FirstDifference(one, ref), "");
    for (std::size_t chunk : {50u, 333u, 2000u}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(FirstDifference(OurDump(text, 3, chunk), one), "");
        EXPECT_EQ(FirstDifference(OurFileDump(text, 4, chunk), one), "");
    }
}

// 1-bit changes far apart (more than 2^28 units between a signal's changes
// inside one piece), of every state character, with time lines that go back:
// read the same however the body is split.
TEST(VcdDifferential, OneBitChangesFarApartAndOfEveryState)
{
    std::mt19937 rng(11);
    const char states[] = "01xzXZuUwWlLhH-";
    std::string text = "$timescale 1ns $end\n$var wire 1 ! a $end\n$var wire 1 \" b $end\n"
                       "$var wire 1 # c $end\n$enddefinitions $end\n#0\n0!\n1\"\n";
    long long t = 0;
    for (int step = 0; step < 600; ++step) {
        const unsigned r = rng() % 100;
        t += r == 0 ? 300000000 + rng() % 1000 : r == 1 && t > 20 ? -15 : 1 + rng() % 40;
        text += "#" + std::to_string(t) + "\n";
        text += std::string(1, states[rng() % 15]) + "!\n";
        if (r < 3 || step % 50 == 0)
            text += std::string(1, states[rng() % 15]) + "\"\n";
        if (step % 7 == 0)
            text += std::string(1, "01"[step % 2]) + "#\n";
    }
    std::string err;
    const std::string ref = RefVcd::Dump(text, err);
    ASSERT_FALSE(ref.empty()) << err;
    const std::string one = OurDump(text, 1, 0);
    EXPECT_EQ(FirstDifference(one, ref), "");
    for (std::size_t chunk : {64u, 700u, 5000u}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(FirstDifference(OurDump(text, 3, chunk), one), "");
        EXPECT_EQ(FirstDifference(OurFileDump(text, 4, chunk), one), "");
    }
}

// Scalars whose waiting changes reach far apart in time (gaps of up to a
// seventh of the whole range, among short ones, repeats and changes at one
// time): read the same as the plain reader, in order and split.
TEST(VcdDifferential, ScalarsFarApartInTime)
{
    std::mt19937 rng(11);
    std::string text = "$timescale 1ns $end\n$var wire 1 ! a $end\n$var wire 1 \" b $end\n"
                       "$var wire 1 # c $end\n$enddefinitions $end\n#0\n0!\n";
    unsigned long long t = 0;
    while (true) {
        const unsigned r = rng() % 64;
        t += r == 0 ? 0 : r == 1 ? 1 + rng() % 300000000 : 1 + rng() % 1000;
        if (t > 2000000000ull)
            break;
        text += "#" + std::to_string(t) + "\n";
        text += std::string(1, "01xz"[rng() % (rng() % 8 ? 2 : 4)]) + "!\n";
        if (rng() % 3 == 0)
            text += std::string(1, "01"[rng() % 2]) + "\"\n";
        if (r == 0)
            text += std::string(1, "01"[rng() % 2]) + "!\n"; // a second change at one time
        if (rng() % 50 == 0)
            text += "1#\n0#\n";
    }
    std::string err;
    const std::string ref = RefVcd::Dump(text, err);
    ASSERT_FALSE(ref.empty()) << err;
    EXPECT_EQ(FirstDifference(OurDump(text, 1, 0), ref), "");
    EXPECT_EQ(FirstDifference(OurFileDump(text, 1, 0), ref), "");
    EXPECT_EQ(FirstDifference(OurFileDump(text, 3, 3000), ref), "");
}

// A body of a few hundred kilobytes is one chunk, read from a file in pieces
// on one thread: a comment, vectors and damage that cross a piece's end, and
// the line numbers of what is told after the first piece, read as from memory.
TEST(VcdDifferential, OneChunkBodyReadInPiecesAsFromMemory)
{
    std::mt19937 rng(5);
    std::string text = "$timescale 1ps $end\n$var wire 1 ! a $end\n$var wire 40 \" v [39:0] $end\n"
                       "$enddefinitions $end\n#0\n0!\nb0 \"\n";
    auto vector = [&] {
        std::string v = "b";
        for (int i = 0; i < 40; ++i)
            v += "01xz"[rng() % (rng() % 4 ? 2 : 4)];
        return v + " \"\n";
    };
    for (int t = 1; text.size() < (700u << 10); ++t) {
        text += "#" + std::to_string(t * 10) + "\n" + (t % 2 ? "1!\n" : "0!\n") + vector();
        if (t == 3000)
            text += "$comment" + std::string(200u << 10, ' ') + "1! $end\n";
        if (t == 7000)
            text += "b10 ?\n";
        if (t == 9000)
            text += "b2 \"\n";
    }
    text += "#99999999\n1";
    std::string err;
    const std::string ref = RefVcd::Dump(text, err);
    ASSERT_FALSE(ref.empty()) << err;
    EXPECT_EQ(FirstDifference(OurFileDump(text, 1, 0), ref), "");
    const std::vector<std::string> warnings = WarningsOf(text, 1, 0, true);
    EXPECT_EQ(warnings, WarningsOf(text, 1, 0, false));
    EXPECT_EQ(warnings.size(), 3u) << ::testing::PrintToString(warnings);
}
