/*
 * Compares two simulation data files at one strobe per cycle, logs what it finds and can show the
 * differing signals in the document. CRun::Run opens the files in private groups, pairs their
 * signals in BuildList, converts the common time range to each file's units and then works through
 * the strobes in blocks. In a block it first collects findings signal by signal, then sorts them
 * and takes them in time order, which is where counting, logging, marking and contact with the
 * dialog happen. Signal handles have to go before their groups, and the groups' data before the
 * groups.
 */
#include "compare/SimCompare.h"
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/SharedColours.h"
#include "base/WaveAccessor.h"
#include "compare/SimCompDialog.h"
#include "compare/StrobeReader.h"
#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "document/WaveSignal.h"
#include "nsim/core/HandleMap.h"
#include "nsim/core/SdsApi.h"
#include "nsim/core/Signal.h"
#include "nsim/core/StateCode.h"
#include "nsim/store/SdsFile.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/PortFile.h"
#include "nsim/util/StringUtil.h"
#include "nsim/util/Units.h"
#include "platform/wnd/Misc.h"
#include "resources/CompareStrings.h"

namespace S = NWave::CompareStr;

namespace {

std::string lower(const std::string& s)
{
    return NSim::toLowerAscii(s);
}

// A golden position matches anything when it holds one of these.
inline bool isDontCare(char c)
{
    return c == 'X' || c == '-' || c == 'U' || c == 'W';
}

// Compares over the length of the golden text. Where the compare text is shorter, its missing
// positions count as '\0': golden 10X agrees with 10, while golden 101 differs from it. Compare
// characters past the golden length are not looked at.
bool differs(const std::string& golden, const std::string& compare)
{
    const std::size_t n = golden.size();
    const char* g = golden.data();
    const char* c = compare.data();
    const std::size_t common = std::min(n, compare.size());
    std::size_t i = 0;
    while (i < common && g[i] == c[i])
        ++i;
    for (; i < n; ++i) {
        const char cc = i < common ? c[i] : '\0';
        if (g[i] != cc && !isDontCare(g[i]))
            return true;
    }
    return false;
}

// The same rule on state codes of one width (4 bits a bit): a golden x - u
// or w matches anything, "no value" only itself.
bool differs(const std::uint64_t* golden, const std::uint64_t* compare, std::uint32_t words)
{
    // Codes 2 4 5 8: x u w -.
    constexpr unsigned kDontCare = (1u << 2) | (1u << 4) | (1u << 5) | (1u << 8);
    for (std::uint32_t w = 0; w < words; ++w) {
        // The XOR is zero wherever the codes agree, so the loop visits just the differing nibbles,
        // lowest first: a lowest set bit 9 gives nibble 9 / 4 = 2. A don't-care nibble is cleared
        // below so that the next difference comes up; without that the loop would not end.
        std::uint64_t d = golden[w] ^ compare[w];
        while (d) {
            const int nibble = std::countr_zero(d) / 4;
            const unsigned g = static_cast<unsigned>(golden[w] >> (4 * nibble)) & 15;
            if (!(kDontCare >> g & 1))
                return true;
            d &= ~(std::uint64_t{15} << (4 * nibble));
        }
    }
    return false;
}

// The first strobe from `from` on (before count) at which the golden or the
// compare side reaches the time its state holds until. Strobe times are
// clamped to at least -1, so a limit at or below it stops at once.
long stretchEnd(const NSim::SimTime* golden, const NSim::SimTime* compare, long from, long count,
                std::int64_t goldenUntil, std::int64_t compareUntil)
{
    // t < until as t <= last, in 32 bits.
    const auto last = [](std::int64_t until) {
        // An until of 500 gives 499. One beyond 32 bits is capped at INT32_MAX, which no strobe
        // time can exceed, so that side does not end the stretch.
        return static_cast<std::int32_t>(until <= -1 ? -2 : std::min<std::int64_t>(until - 1, INT32_MAX));
    };
    const std::int32_t g = last(goldenUntil), c = last(compareUntil);
    long e = from;
#ifdef __SSE2__
    const __m128i gl = _mm_set1_epi32(g), cl = _mm_set1_epi32(c);
    // Tests four strobes at once, which needs SimTime to be a signed 32-bit integer. Each lane
    // past its limit sets one bit of the mask, and the lowest set bit is the earliest strobe: mask
    // 0100 gives e + 2. The loads are unaligned because e starts anywhere.
    for (; e + 4 <= count; e += 4) {
        const __m128i gt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(golden + e));
        const __m128i ct = _mm_loadu_si128(reinterpret_cast<const __m128i*>(compare + e));
        const __m128i past = _mm_or_si128(_mm_cmpgt_epi32(gt, gl), _mm_cmpgt_epi32(ct, cl));
        if (const int m = _mm_movemask_ps(_mm_castsi128_ps(past)))
            return e + std::countr_zero(static_cast<unsigned>(m));
    }
#endif
    // Handles the up to three strobes left by the vector loop, or the whole range without SSE2.
    while (e < count && golden[e] <= g && compare[e] <= c)
        ++e;
    return e;
}

// A signal found in both files, with a reader for each side and the last result. The readers are
// bound to signals of the private groups, so the entries must be dropped before those groups
// close.
struct SEntry
{
    std::string name; // editor's naming, as the golden (or port) list gives it
    int goldenSignal = 0;
    int compareSignal = 0;
    CStrobeReader golden, compare;
    bool codes = false;    // both read as state codes of one width
    bool mismatch = false; // result of the last comparison (reused while neither side moves)
    bool compared = false;
    int goldenRow = -1;
    int compareRow = -1;
    bool noRow = false; // the document had no free row for the compare signal
    CWaveSignal* markTarget = nullptr;
};

// One data file opened in a private group.
struct SSide
{
    std::string path;
    int group = 0;
    int data = 0;
    int fileType = 0;
    // File time units in one scale unit; scale times are multiplied by it and file times divided
    // by it.
    double factor = 1.0;
    long from = 0, to = 0; // data range in scale units
    bool shown = false;    // connected to the document's group
    std::string dataName;  // the document group's cache name of the file

    // The name to ask the file for.
    std::string fileName(const std::string& editorName) const
    {
        // VCD names are used as they stand. For other types the name is converted here and back in
        // editorName, so an entry keeps one spelling even when the two files are of different
        // types.
        return fileType == NSim::kSdsFileVcd ? editorName : NSim::kfoldToToolName(editorName);
    }
    std::string editorName(const std::string& fileName) const
    {
        return fileType == NSim::kSdsFileVcd ? fileName : NSim::toolToKfoldName(fileName);
    }
};

// What the comparison of one signal at one strobe found: a mismatch (kind
// 0, with both texts) or, in window mode, an unstable output (kind 1, with
// the time of its change).
struct SFinding
{
    // Counted from 1 over the whole run, not within the block.
    long cycle;
    int kind;
    long entry;
    long time;
    // Index of the compare text; the golden text follows it. The strobes of one stretch share a
    // pair, and a finding of kind 1 leaves this at 0.
    std::size_t texts; // a mismatch's pair in the block's texts
};

// Carries one comparison from opening to cleanup. An object serves a single Run, since m_cleared,
// the entries and the shown flags are not set back when a run starts.
class CRun
{
  public:
    CRun(IWaveAccessor* accessor, CSimCompDialog* dialog) : m_accessor(accessor), m_dialog(dialog) {}
    ~CRun() { CloseAll(); }

    bool Run(const std::string& goldenFile, const std::string& compareFile, int signalChoice, int compareMode,
             int displayFlags, long maxMismatches, const std::string& timeScale, long startTime,
             const std::string& stopTime, long cycleTime, long strobeTime, long strobeWidth,
             const std::string& logFile);

    std::string error;
    long mismatches = 0, comparisons = 0, warnings = 0, unstable = 0;

  private:
    // Returns false so that a failing step can leave with one return statement. CloseAll also
    // closes the log, so nothing may be written to m_log afterwards.
    bool Fail(const std::string& text)
    {
        error = text;
        CloseAll();
        return false;
    }
    void CloseAll();
    void DropEntries();
    bool OpenSide(SSide& side, const char* openText, const char* connectText);
    bool AddEntry(const std::string& name);
    void Warn(const char* format, const std::string& name, const std::string& path);
    bool BuildList(int signalChoice);
    bool ShowGolden(SEntry& e);
    bool ShowCompare(SEntry& e);
    bool Mark(SEntry& e, long t, NSim::StateCode code, const char* failText);
    bool ClearDisplay();

    IWaveAccessor* m_accessor;
    CSimCompDialog* m_dialog;
    CWaveGroup* m_docGroup = nullptr;
    CWaveWindow* m_window = nullptr;
    std::FILE* m_log = nullptr;
    std::string m_logName;
    SSide m_golden, m_compare;
    std::vector<std::unique_ptr<SEntry>> m_entries;
    long m_cycle = 1;
    bool m_showGolden = false, m_showCompare = false;
    // The latest end of a mark, in scale units; -1 means that nothing was marked, and the view
    // range is then left alone.
    long m_lastMarkEnd = -1;
    bool m_cleared = false;
};

// The signals go with their groups; their handles go first.
void CRun::DropEntries()
{
    for (auto& e : m_entries) {
        NSim::g_signalMap.Remove(e->goldenSignal);
        NSim::g_signalMap.Remove(e->compareSignal);
    }
    m_entries.clear();
}

// Zeroed fields show what is already closed, so Fail and then the destructor can both come through
// here. The connections that ShowGolden and ShowCompare made to the document's group are left in
// place, because its rows still use the files.
void CRun::CloseAll()
{
    DropEntries();
    if (m_log) {
        std::fclose(m_log);
        m_log = nullptr;
    }
    for (SSide* side : {&m_golden, &m_compare}) {
        if (side->data)
            NSim::disconnectData(side->group, side->data);
        if (side->group)
            NSim::closeGroup(side->group);
        side->data = side->group = 0;
    }
    // Comes last, when the private groups no longer hold their connections.
    NSim::closeUnconnectedData();
}

// Stores each handle in the side as soon as it exists, so if connecting the data fails, CloseAll
// still finds the group to close.
bool CRun::OpenSide(SSide& side, const char* openText, const char* connectText)
{
    side.group = NSim::openGroup();
    if (!side.group)
        return Fail(openText + side.path);
    side.data = NSim::connectData(side.group, side.path, 0);
    if (!side.data)
        return Fail(connectText + side.path);
    side.fileType = NSim::getSdsFileType(side.data);
    return true;
}

// The format must take two strings: the signal name, then the path of the file that lacks it. The
// log has to be open.
void CRun::Warn(const char* format, const std::string& name, const std::string& path)
{
    std::fprintf(m_log, format, name.c_str(), path.c_str());
    ++warnings;
}

// The entry joins the list before its signals are made, so that after a failure part way
// DropEntries still removes their handles. Radix and mnemonic state are set alike on both sides,
// since differing settings could make equal values read as different texts.
bool CRun::AddEntry(const std::string& name)
{
    m_entries.push_back(std::make_unique<SEntry>());
    SEntry* e = m_entries.back().get();
    e->name = name;
    e->goldenSignal = NSim::addSignal(m_golden.group, lower(m_golden.fileName(name)), 0);
    e->compareSignal = NSim::addSignal(m_compare.group, lower(m_compare.fileName(name)), 0);
    if (!NSim::sdsSetSignalRadix(e->goldenSignal, 0))
        return Fail(S::kRadixGolden + name);
    if (!NSim::sdsSetSignalRadix(e->compareSignal, 0))
        return Fail(S::kRadixCompare + name);
    if (!NSim::sdsSetSignalMnemonicState(e->goldenSignal, 0))
        return Fail(S::kMnemGolden + name);
    if (!NSim::sdsSetSignalMnemonicState(e->compareSignal, 0))
        return Fail(S::kMnemCompare + name);
    return true;
}

// Fills m_entries with the signals both files have; a name missing on one side gives a warning and
// not a failure. When all signals are compared, the golden file sets the list and its order, and
// the compare file is then walked just to warn about names the golden file lacks. Otherwise the
// names come from the port file.
bool CRun::BuildList(int signalChoice)
{
    if (signalChoice == NWave::SimCompAllSignals) {
        if (!NSim::sdsStartSignalNameGen(m_golden.data))
            return Fail(S::kNamesGolden + m_golden.path);
        // The names are gathered before the first AddEntry, so no signal is added while the walk
        // through the file's names is under way.
        std::vector<std::string> names;
        for (std::string n; NSim::sdsGenNextSignalName(m_golden.data, n);)
            names.push_back(m_golden.editorName(n));
        for (const std::string& name : names) {
            if (NSim::isDataSignal(m_compare.data, lower(m_compare.fileName(name)))) {
                if (!AddEntry(name))
                    return false;
            } else {
                Warn(S::kWarnNoCompare, name, m_compare.path);
            }
        }
        if (!NSim::sdsStartSignalNameGen(m_compare.data))
            return Fail(S::kNamesCompare + m_compare.path);
        for (std::string n; NSim::sdsGenNextSignalName(m_compare.data, n);) {
            const std::string name = m_compare.editorName(n);
            if (!NSim::isDataSignal(m_golden.data, lower(m_golden.fileName(name))))
                Warn(S::kWarnNoGolden, name, m_golden.path);
        }
        return true;
    }
    // Primary outputs, or inputs and outputs, from the golden file's port file.
    const std::string portFile = NSim::buildFileName(m_golden.path, "prt");
    std::vector<std::string> ports;
    // Inputs are read for the inputs-and-outputs choice alone; outputs and bidirectional ports
    // follow for either port choice.
    if (signalChoice == NWave::SimCompPrimaryIOs && !NSim::qvGetPortNameList(portFile, ports, 0))
        return Fail(S::kInPorts + m_golden.path);
    if (!NSim::qvGetPortNameList(portFile, ports, 1))
        return Fail(S::kOutPorts + m_golden.path);
    if (!NSim::qvGetPortNameList(portFile, ports, 2))
        return Fail(S::kBidirPorts + m_golden.path);
    for (const std::string& name : ports) {
        const bool inGolden = NSim::isDataSignal(m_golden.data, lower(m_golden.fileName(name)));
        const bool inCompare = NSim::isDataSignal(m_compare.data, lower(m_compare.fileName(name)));
        if (inGolden && inCompare) {
            if (!AddEntry(name))
                return false;
            continue;
        }
        // A port that neither file has gets both warnings.
        if (!inGolden)
            Warn(S::kWarnNoGolden, name, m_golden.path);
        if (!inCompare)
            Warn(S::kWarnNoCompare, name, m_compare.path);
    }
    return true;
}

// Once a run: the document's former rows go and the files' signal names
// take the comparison's colours. The first mismatch does it; an unstable
// output shown before any mismatch does it first, so that the rows it adds
// are not cleared away under their marks later.
bool CRun::ClearDisplay()
{
    if (m_cleared)
        return true;
    m_cleared = true;
    if (m_docGroup) {
        m_docGroup->selectAll();
        m_docGroup->deleteSelectedSignals();
    }
    if (!NSim::setSignalNameColor(m_golden.data, NWave::sharedColours().compareColourA))
        return Fail(S::kColourGolden);
    if (!NSim::setSignalNameColor(m_compare.data, NWave::sharedColours().compareColourB))
        return Fail(S::kColourCompare);
    return true;
}

// Gives the golden signal a row the first time it is needed. With golden display off, a row
// already given or a full document it returns true, so a missing golden row does not end the run.
// ClearDisplay must have run before, because unlike ShowCompare this method does not call it.
bool CRun::ShowGolden(SEntry& e)
{
    if (!m_showGolden || e.goldenRow >= 0 || !m_docGroup)
        return true;
    const int row = m_docGroup->findFreeRow();
    if (row < 0)
        return true;
    e.goldenRow = row;
    // The file is connected to the document's group once, for the first golden row; later rows use
    // the same connection.
    if (!m_golden.shown) {
        if (!NSim::connectData(m_docGroup->handle(), m_golden.path, 0))
            return Fail(S::kDisplayGolden + m_golden.path);
        m_golden.shown = true;
    }
    m_docGroup->createSignalInRow(m_golden.fileName(e.name), row, 0, m_golden.dataName);
    return true;
}

// Gives the compare signal its row and creates the signal that Mark draws on. If the document is
// full it sets noRow and still returns true, so that Mark skips the signal; compareRow stays -1,
// and the next finding of this signal looks for a row again.
bool CRun::ShowCompare(SEntry& e)
{
    if (!m_showCompare || e.compareRow >= 0 || !m_docGroup)
        return true;
    if (!ClearDisplay())
        return false;
    const int row = m_docGroup->findFreeRow();
    if (row < 0) {
        e.noRow = true;
        return true;
    }
    e.noRow = false;
    e.compareRow = row;
    if (!m_compare.shown) {
        if (!NSim::connectData(m_docGroup->handle(), m_compare.path, 0))
            return Fail(S::kDisplayCompare + m_compare.path);
        m_compare.shown = true;
    }
    // An editable signal carries the marks; the file's signal is drawn over it.
    const std::string name = m_compare.fileName(e.name);
    e.markTarget = m_docGroup->createSignalInRow(name, row, CWaveGroup::KindEditable, "-d");
    m_docGroup->createSignalInRow(name, row, CWaveGroup::KindOverlay, m_compare.dataName);
    return true;
}

// Marks the span from strobe t to the end of its cycle on the row that ShowCompare made, so
// ShowCompare must be called first. It does nothing and returns true when compare signals are not
// displayed.
bool CRun::Mark(SEntry& e, long t, NSim::StateCode code, const char* failText)
{
    if (!m_showCompare || !m_docGroup)
        return true;
    // A full document shows no more rows; the comparison and its log go on.
    if (!e.markTarget && e.noRow)
        return true;
    // Reached when a row was taken but createSignalInRow returned no signal for it; unlike a full
    // document, that ends the run.
    if (!e.markTarget)
        return Fail(failText + e.name);
    // The mark ends at the next multiple of the cycle after t, counted from 0 and not from the
    // start time: with cycle 100, t = 190 gives 200 and t = 200 gives 300.
    const long end = t - t % m_cycle + m_cycle;
    if (!e.markTarget->AddEventRange(static_cast<CWaveSignal::Time>(t), static_cast<CWaveSignal::Time>(end),
                                     code, true))
        return Fail(failText + e.name);
    m_lastMarkEnd = std::max(m_lastMarkEnd, end);
    return true;
}

// Performs the numbered steps in order and returns false with error set as soon as one fails; the
// log and both private groups are closed by then. startTime, stopTime and the cycle, strobe and
// width values count in units of timeScale and are converted by a side's factor where its file is
// read.
bool CRun::Run(const std::string& goldenFile, const std::string& compareFile, int signalChoice,
               int compareMode, int displayFlags, long maxMismatches, const std::string& timeScale,
               long startTime, const std::string& stopTime, long cycleTime, long strobeTime, long strobeWidth,
               const std::string& logFile)
{
    const bool window = compareMode != NWave::SimCompEdge;
    CWaveDoc* doc = m_accessor ? m_accessor->getDocument() : nullptr;
    m_docGroup = doc ? doc->group() : nullptr;
    m_window = m_accessor ? m_accessor->getWaveWindow() : nullptr;
    m_golden.path = goldenFile;
    m_compare.path = compareFile;
    m_logName = logFile;

    // 1, 2: the log and its header.
    m_log = std::fopen(logFile.c_str(), "w");
    if (!m_log)
        return Fail(S::kNoLog + logFile);
    std::fprintf(m_log, S::kLogHeader, NSim::qvGetCurrentTime().c_str());
    std::fprintf(m_log, S::kLogGolden, goldenFile.c_str());
    std::fprintf(m_log, S::kLogCompare, compareFile.c_str());
    std::fprintf(m_log, S::kLogLog, logFile.c_str());
    // The choice is used as an index into the texts, so a value outside 0..3 leaves this line out
    // of the log.
    if (signalChoice >= 0 && signalChoice <= 3)
        std::fprintf(m_log, S::kLogSignals, S::kSignalChoice[signalChoice]);
    std::fprintf(m_log, S::kLogMode, window ? S::kModeWindow : S::kModeEdge);
    std::fprintf(m_log, S::kLogScale, timeScale.c_str());
    std::fprintf(m_log, S::kLogCycle, cycleTime);
    std::fprintf(m_log, S::kLogStrobe, strobeTime);
    if (window)
        std::fprintf(m_log, S::kLogWidth, strobeWidth);
    std::fprintf(m_log, S::kLogStart, startTime);
    std::fprintf(m_log, S::kLogStop, stopTime.c_str());
    std::fprintf(m_log, S::kLogMax, maxMismatches);
    std::fprintf(m_log, "\n");
    mismatches = comparisons = warnings = unstable = 0;

    // The arithmetic below divides by these.
    if (cycleTime <= 0)
        return Fail(S::kBadCycle);
    m_cycle = cycleTime;
    const double scale = NSim::unitStringToNum(timeScale);
    if (scale <= 0.0)
        return Fail(S::kBadScale + timeScale);
    const bool toEnd = NSim::equalsNoCase(stopTime, S::kEndOfFile);
    long stopNumber = 0;
    if (!toEnd) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // make a good number fail. The tests below also refuse an empty text and trailing
        // characters, as in 12ab.
        errno = 0;
        stopNumber = std::strtol(stopTime.c_str(), &end, 10);
        if (stopTime.empty() || end == stopTime.c_str() || *end || errno == ERANGE)
            return Fail(S::kBadStop);
    }

    // 3: both files in groups of their own.
    if (!OpenSide(m_golden, S::kOpenGolden, S::kConnectGolden) ||
        !OpenSide(m_compare, S::kOpenCompare, S::kConnectCompare))
        return false;

    // 4: resolutions and time factors.
    std::string goldenRes, compareRes;
    if (!NSim::getDataResolution(m_golden.data, goldenRes))
        return Fail(S::kResGolden + goldenFile);
    if (!NSim::getDataResolution(m_compare.data, compareRes))
        return Fail(S::kResCompare + compareFile);
    const double goldenUnit = NSim::unitStringToNum(goldenRes);
    const double compareUnit = NSim::unitStringToNum(compareRes);
    if (goldenUnit <= 0.0 || !NSim::setResolution(m_golden.group, goldenRes))
        return Fail(S::kSetResGolden + goldenFile);
    if (compareUnit <= 0.0 || !NSim::setResolution(m_compare.group, compareRes))
        return Fail(S::kSetResCompare + compareFile);
    // With a scale of 1 ns, a golden resolution of 1 ps and a compare resolution of 10 ps the
    // factors are 1000 and 100, so a strobe at 90 is read at 90000 in one file and at 9000 in the
    // other.
    m_golden.factor = scale / goldenUnit;
    m_compare.factor = scale / compareUnit;
    for (SSide* side : {&m_golden, &m_compare})
        if (const NSim::CSdsFile* db = NSim::getDataBase(side->data))
            side->dataName = db->GetFileName();

    // 5, 6: the compared signals.
    if (!BuildList(signalChoice))
        return false;
    for (auto& e : m_entries) {
        if (!NSim::sdsSetSignalExpandMode(e->goldenSignal, 1))
            return Fail(S::kExpandGolden + e->name);
        if (!NSim::sdsSetSignalExpandMode(e->compareSignal, 1))
            return Fail(S::kExpandCompare + e->name);
    }

    // 7: the compared range, in scale units.
    long from = 0, to = 0;
    if (!NSim::getDataRange(m_golden.data, from, to))
        return Fail(S::kRangeGolden + goldenFile);
    // The cast drops the part of a scale unit: an end of 12345 with factor 1000 becomes 12.
    m_golden.from = static_cast<long>(from / m_golden.factor);
    m_golden.to = static_cast<long>(to / m_golden.factor);
    if (!NSim::getDataRange(m_compare.data, from, to))
        return Fail(S::kRangeCompare + compareFile);
    m_compare.from = static_cast<long>(from / m_compare.factor);
    m_compare.to = static_cast<long>(to / m_compare.factor);
    // The compared range is the overlap of both files and the requested times: golden 0..1000,
    // compare 50..900, start 0 and stop 950 give 50..900. Without an overlap the stop lies before
    // the start and the strobe loop finds no cycles.
    long stop = std::min(m_golden.to, m_compare.to);
    if (!toEnd)
        stop = std::min(stop, stopNumber);
    const long start = std::max({startTime, m_golden.from, m_compare.from});

    // 8: each group over that range in its own units.
    const char* rangeText[2] = {S::kSetRangeGolden, S::kSetRangeCompare};
    const char* customText[2] = {S::kCustomGolden, S::kCustomCompare};
    int k = 0;
    for (SSide* side : {&m_golden, &m_compare}) {
        if (!NSim::setTimeRange(side->group, static_cast<long>(start * side->factor),
                                static_cast<long>(stop * side->factor)))
            return Fail(rangeText[k] + side->path);
        if (side->fileType == NSim::kSdsFileVcd) {
            std::string message;
            if (!NSim::expandCustomGenerators(side->group, message))
                return Fail(customText[k] + message);
        }
        ++k;
    }

    // 9: the document shows the compared range in scale units.
    m_showCompare = (displayFlags & NWave::SimCompShowCompare) != 0 && m_docGroup;
    m_showGolden = (displayFlags & NWave::SimCompShowGolden) != 0 && m_docGroup;
    if ((m_showCompare || m_showGolden) && m_docGroup) {
        // The clamp comes before the cast because a long may hold values that SimTime cannot.
        if (!m_docGroup->SetTimeRange(
                static_cast<NSim::SimTime>(std::clamp<long>(start, 0, NSim::kEndOfTime)),
                static_cast<NSim::SimTime>(std::clamp<long>(stop, 0, NSim::kEndOfTime))))
            return Fail(S::kDisplayRange);
        if (!m_docGroup->SetResolution(timeScale))
            return Fail(S::kDisplayRes);
        // The ruler and the time texts count in the shown rows' unit, not in
        // the one of the data the document showed before.
        if (m_window)
            m_window->SetTimeUnits(timeScale);
    }
    for (auto& e : m_entries) {
        NSim::CSignal* golden = NSim::g_signalMap.Get<NSim::CSignal>(e->goldenSignal);
        NSim::CSignal* compare = NSim::g_signalMap.Get<NSim::CSignal>(e->compareSignal);
        // State codes are used when both signals report the same width other than 0; otherwise the
        // pair is compared as texts. Both readers are bound in the same mode, as the comparison
        // reads either codes or texts from both.
        const std::uint32_t width = CStrobeReader::CodesWidth(golden);
        e->codes = width != 0 && width == CStrobeReader::CodesWidth(compare);
        e->golden.Bind(golden, e->codes);
        e->compare.Bind(compare, e->codes);
    }

    // 10: the strobe loop. A block of cycles is compared signal by signal, so
    // that each signal's cursors stay in the cache, and what it found is then
    // taken cycle by cycle in time and list order, as one cycle after the
    // other would have found it: the counters, the limit, progress, the
    // message pump and Stop act per cycle exactly as in that order.
    const long n = (stop - start) / cycleTime;
    const long stopShown = n * cycleTime + startTime;
    const long entries = static_cast<long>(m_entries.size());
    // Aims at 262144 signal strobes a block, within 1 to 4096 cycles: 100 signals give blocks of
    // 2621 cycles, 10 signals reach the cap of 4096, and 300000 signals give 1. Without signals
    // the division is avoided.
    const long block = std::clamp<long>(entries ? (1L << 18) / entries : 1, 1, 4096);
    long lastStrobe = start;
    // Indexed by percent, 0 to 100; the steps used are multiples of 5.
    bool reported[101] = {};
    std::vector<NSim::SimTime> goldenTimes, compareTimes;
    std::vector<SFinding> found;
    std::vector<std::string> texts; // compare and golden text of a stretch of mismatches
    bool done = false;
    // Cycles count from 1, and just whole ones are taken: a range of 0..950 with cycle 100 has 9,
    // and the last 50 units are not compared. If n is 0 or less, the loop does not run and the
    // totals are still written.
    for (long first = 1; first <= n && !done; first += block) {
        const long last = std::min(n, first + block - 1);
        goldenTimes.clear();
        compareTimes.clear();
        for (long i = first; i <= last; ++i) {
            // With start 0, strobe 90 and cycle 100, cycle 3 is read at 290. The product with the
            // factor is clamped while still a double, because casting a value too large for
            // SimTime would be undefined.
            const double t = static_cast<double>(start + strobeTime + (i - 1) * cycleTime);
            goldenTimes.push_back(
                static_cast<NSim::SimTime>(std::clamp<double>(t * m_golden.factor, -1, NSim::kEndOfTime)));
            compareTimes.push_back(
                static_cast<NSim::SimTime>(std::clamp<double>(t * m_compare.factor, -1, NSim::kEndOfTime)));
        }
        found.clear();
        texts.clear();
        // Past this many of one signal in the block the limit is reached
        // before its next mismatch is taken: no texts are made for those.
        const long room = std::max(0L, maxMismatches - mismatches);
        const long count = last - first + 1;
        const auto strobeAt = [&](long c) { return start + strobeTime + (first + c - 1) * cycleTime; };
        for (long k = 0; k < entries; ++k) {
            SEntry& e = *m_entries[static_cast<std::size_t>(k)];
            long kept = 0;
            // Moves from stretch to stretch instead of strobe to strobe: neither side changes
            // between c and end, so one comparison serves the strobes c to end - 1. The times rise
            // within the block and from block to block, so the readers go forward.
            for (long c = 0; c < count;) {
                const bool movedG = e.golden.MoveTo(goldenTimes[static_cast<std::size_t>(c)]);
                const bool movedC = e.compare.MoveTo(compareTimes[static_cast<std::size_t>(c)]);
                // If neither reader moved, the result of the previous strobe or block still holds.
                // The compared flag forces the first comparison, before there is a result to keep.
                if (movedG || movedC || !e.compared) {
                    e.mismatch = e.codes ? differs(e.golden.Codes(), e.compare.Codes(), e.golden.Words())
                                         : differs(e.golden.TextRef(), e.compare.TextRef());
                    e.compared = true;
                }
                // The result holds for the strobes before either side changes.
                const std::int64_t goldenUntil = e.golden.HoldsUntil();
                const std::int64_t compareUntil = e.compare.HoldsUntil();
                // The search starts at c + 1, since strobe c has just been compared; c therefore
                // grows by at least one each round and the loop ends.
                const long end = stretchEnd(goldenTimes.data(), compareTimes.data(), c + 1, count,
                                            goldenUntil, compareUntil);
                // The texts are taken now, because the next MoveTo changes what the readers
                // return. One pair serves the whole stretch, and kept stops the findings of this
                // signal at room.
                if (e.mismatch && c < end && kept < room) {
                    texts.push_back(e.compare.Text());
                    texts.push_back(e.golden.Text());
                    for (long i = c; i < end && kept < room; ++i, ++kept)
                        found.push_back({first + i, 0, k, 0, texts.size() - 2});
                }
                if (window) {
                    const NSim::SimTime next = e.compare.NextChangeTime();
                    // The change is in the compare file's units; the window is
                    // in scale units. The strobes it is close to end the stretch.
                    if (next != NSim::kEndOfTime) {
                        const long nextScaled = static_cast<long>(next / m_compare.factor);
                        long i = end;
                        // If the change falls before the end of one strobe's window, it also does
                        // so for the later strobes of the stretch, so walking back from the end
                        // finds the first of them. With strobes 90, 190 and 290, width 10 and a
                        // change at 295, just 290 is reported, as 290 + 10 lies past 295 and 190 +
                        // 10 does not.
                        while (i > c && nextScaled < strobeAt(i - 1) + strobeWidth)
                            --i;
                        for (; i < end; ++i)
                            found.push_back({first + i, 1, k, nextScaled, 0});
                    }
                }
                c = end;
            }
        }
        // Orders by cycle, then mismatches before unstable outputs, then list order. A signal has
        // at most one finding of a kind in a cycle, so no two compare equal and an unstable sort
        // is enough.
        std::sort(found.begin(), found.end(), [](const SFinding& a, const SFinding& b) {
            return a.cycle != b.cycle ? a.cycle < b.cycle
                   : a.kind != b.kind ? a.kind < b.kind
                                      : a.entry < b.entry;
        });

        auto next = found.begin();
        for (long i = first; i <= last; ++i) {
            const long t = start + strobeTime + (i - 1) * cycleTime;
            // Tested before a cycle is counted, so the cycle in which the limit is reached still
            // counts in full and the following one ends the run. With a limit of 0 the run ends
            // before its first cycle.
            if (entries == 0 || mismatches == maxMismatches) {
                done = true;
                break;
            }
            if (m_dialog) {
                // Each 5 percent step once, also when a short run jumps over it.
                const int p = static_cast<int>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
                // Cycles 6 and 7 of 30 are 20 and 23 percent, both step 20, so just the first of
                // them is reported.
                const int step = std::clamp(p - p % 5, 0, 100);
                if (!reported[step]) {
                    m_dialog->SetProgressPos(step);
                    m_dialog->SetStatus(mismatches, comparisons, warnings, unstable, lastStrobe, stopShown);
                    reported[step] = true;
                }
            }
            // The run occupies the thread that serves the dialog. Without the pump a click on Stop
            // would not be handled, and the test below would not see it.
            if (i % 10 == 0 && m_dialog)
                AfxPumpWaitingMessage();
            if (m_dialog && m_dialog->IsStopRequested()) {
                std::fprintf(m_log, "\n");
                std::fprintf(m_log, S::kLogStopped, lastStrobe);
                std::fprintf(m_log, "\n");
                done = true;
                break;
            }
            // Set after the stop test, so the stop message names the last strobe that was really
            // taken, or the start time if there was none.
            lastStrobe = t;
            // Counts each signal at this strobe, including those whose result was carried over
            // from an earlier strobe.
            comparisons += entries;
            for (; next != found.end() && next->cycle == i; ++next) {
                SEntry& e = *m_entries[static_cast<std::size_t>(next->entry)];
                // Unstable outputs are logged and marked but do not count towards the mismatch
                // limit.
                if (next->kind == 1) {
                    std::fprintf(m_log, S::kLogUnstable, e.name.c_str(), next->time);
                    ++unstable;
                    if (!ShowCompare(e) || !Mark(e, t, NSim::State::Unstable, S::kMarkUnstable))
                        return false;
                    continue;
                }
                // The room in the first pass holds for one signal at a time, so several signals
                // together can bring more mismatches than the limit. The surplus is dropped here,
                // while unstable outputs of the same cycle are still taken.
                if (mismatches >= maxMismatches)
                    continue;
                ++mismatches;
                if (!ClearDisplay())
                    return false;
                std::fprintf(m_log, S::kLogMismatch, e.name.c_str(), t, texts[next->texts].c_str(),
                             texts[next->texts + 1].c_str());
                // Mark comes last because ShowCompare creates the signal it writes to. The chain
                // stops at the first failure, whose text Fail has already stored.
                if (!ShowGolden(e) || !ShowCompare(e) || !Mark(e, t, NSim::State::Mismatch, S::kMarkMismatch))
                    return false;
            }
        }
    }

    // 11: totals and the view.
    if (warnings || mismatches || unstable)
        std::fprintf(m_log, "\n");
    std::fprintf(m_log, S::kLogWarnings, warnings);
    std::fprintf(m_log, S::kLogMismatches, mismatches);
    std::fprintf(m_log, S::kLogComparisons, comparisons);
    if (window)
        std::fprintf(m_log, S::kLogUnstableTotal, unstable);
    if (m_dialog)
        m_dialog->SetStatus(mismatches, comparisons, warnings, unstable, lastStrobe, stopShown);
    // The view runs from the compared start to one cycle past the last mark.
    if (m_showCompare && mismatches > 0 && m_window && m_lastMarkEnd >= 0)
        m_window->SetVisibleRange(
            static_cast<NSim::SimTime>(std::clamp<long>(start, 0, NSim::kEndOfTime)),
            static_cast<NSim::SimTime>(std::clamp<long>(m_lastMarkEnd + m_cycle, 0, NSim::kEndOfTime)));
    if (doc && (m_showCompare || m_showGolden || mismatches > 0))
        doc->updateAllViews(nullptr, CWaveDoc::HintRedrawAllFit);
    if (m_window)
        if (CWnd* parent = m_window->GetParent())
            parent->Invalidate(TRUE);

    // 12: close everything.
    const bool logFailed = std::ferror(m_log) != 0;
    // fclose writes out what is still buffered, so an error such as a full disk may show up here
    // and not in ferror.
    const bool closeFailed = std::fclose(m_log) != 0;
    // Cleared before Fail can run, because CloseAll would otherwise close the same file twice.
    m_log = nullptr;
    if (logFailed || closeFailed)
        return Fail(S::kCloseLog + m_logName);
    const char* disconnectText[2] = {S::kDisconnectGolden, S::kDisconnectCompare};
    const char* closeText[2] = {S::kCloseGolden, S::kCloseCompare};
    DropEntries();
    k = 0;
    for (SSide* side : {&m_golden, &m_compare}) {
        // The handles are copied and each field is zeroed before its call, so that after a failure
        // CloseAll does not repeat the call that failed. If disconnecting fails, side->group is
        // still set and CloseAll closes the group.
        const int data = side->data, group = side->group;
        side->data = 0;
        if (!NSim::disconnectData(group, data))
            return Fail(disconnectText[k] + side->path);
        side->group = 0;
        if (!NSim::closeGroup(group))
            return Fail(closeText[k] + side->path);
        ++k;
    }
    NSim::closeUnconnectedData();
    error.clear();
    return true;
}

} // namespace

// Runs one comparison in a local CRun, whose destructor releases what is still open. The counts
// are copied after a failure too and then tell how far the run came; errorText is empty on
// success.
bool CompareSimulationOutputs(IWaveAccessor* accessor, const std::string& goldenFile,
                              const std::string& compareFile, int signalChoice, int compareMode,
                              int displayFlags, long maxMismatches, const std::string& timeScale,
                              long startTime, const std::string& stopTime, long cycleTime, long strobeTime,
                              long strobeWidth, const std::string& logFile, std::string& errorText,
                              long& mismatches, long& comparisons, long& warnings, long& unstable,
                              CSimCompDialog* dialog)
{
    CRun run(accessor, dialog);
    const bool ok = run.Run(goldenFile, compareFile, signalChoice, compareMode, displayFlags, maxMismatches,
                            timeScale, startTime, stopTime, cycleTime, strobeTime, strobeWidth, logFile);
    errorText = ok ? std::string() : run.error;
    mismatches = run.mismatches;
    comparisons = run.comparisons;
    warnings = run.warnings;
    unstable = run.unstable;
    return ok;
}
