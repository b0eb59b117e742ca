/*
 * Loads a result file into variables, change stores, a browse tree and name indexes, and answers
 * questions about them. Open and OpenVcdText clear the object, let the VCD reader fill a VcdData
 * and pass it through TakeOrFail to Take, which moves it in and ends with Index. OpenFrom fills
 * the object from another loaded file instead, sharing its stores or making copies with scaled
 * times. ReadsAs and ChangedOnDisk compare what was loaded with a wanted resolution and with the
 * file on disk. Stores may be shared between variables and between files, so they are replaced,
 * not changed, after loading.
 */
#include "nsim/store/SdsFile.h"

#include "nsim/store/VcdReader.h"

#include "nsim/util/Units.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <sys/stat.h>

namespace NSim {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A dot before the last slash belongs to a directory: "runs.old/dump" has no extension, while
// "runs.old/dump.VCD" gives "vcd".
std::string Extension(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return Lower(path.substr(dot + 1));
}

} // namespace

namespace {
std::atomic<bool> g_tuneProcess{false};
} // namespace

// The flag is one for the whole process and atomic, so any thread may set or read it. Open does
// not look at it: it passes on options.tuneProcess.
void AllowProcessTuningForLoads(bool allow)
{
    g_tuneProcess = allow;
}

bool ProcessTuningForLoadsAllowed()
{
    return g_tuneProcess;
}

CSdsFile::CSdsFile() = default;
CSdsFile::~CSdsFile() = default;

int CSdsFile::FileTypeFromExtension(std::string_view path)
{
    const std::string ext = Extension(path);
    if (ext == "vcd")
        return kSdsFileVcd;
    if (ext == "wav")
        return kSdsFileWav;
    if (ext == "trc")
        return kSdsFileTrc;
    if (ext == "van")
        return kSdsFileVan;
    if (ext == "vec")
        return kSdsFileVec;
    return kSdsFileAuto;
}

bool SdsStampOf(const std::string& path, SdsFileStamp& stamp)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Device, inode, size and modification time in nanoseconds together identify one state of the
    // file. When stat fails, stamp keeps what it held.
    stamp = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
             static_cast<std::uint64_t>(st.st_size),
             static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    return true;
}

// Leaves m_path, m_fileType and the signal name colour as they are. The callers set the first two
// themselves, and the colour outlasts a reload.
void CSdsFile::Clear()
{
    m_error.clear();
    m_warnings.clear();
    m_resolution = "ns";
    m_start = m_end = 0;
    m_version.clear();
    m_date.clear();
    m_timescale.clear();
    m_vars.clear();
    m_byName.clear();
    m_byLower.clear();
    m_tree.reset();
    m_storeCount = m_changeCount = 0;
    m_unit = 0;
    m_basis = VcdTimeBasis{};
    m_unitWarningsAt = m_unitWarningsCount = 0;
    m_stamp = SdsFileStamp{};
    m_stamped = false;
}

bool CSdsFile::Open(const std::string& path, int fileType, const SdsLoadOptions& options)
{
    Clear();
    m_path = path;
    if (fileType == kSdsFileAuto)
        fileType = FileTypeFromExtension(path);
    // A file of no known kind is tried as a dump: its reader says plainly if it is not one.
    if (fileType == kSdsFileAuto)
        fileType = kSdsFileVcd;
    m_fileType = fileType;
    if (fileType != kSdsFileVcd) {
        const char* kind = fileType == kSdsFileWav   ? "wav"
                           : fileType == kSdsFileTrc ? "trc"
                           : fileType == kSdsFileVan ? "van"
                           : fileType == kSdsFileVec ? "vec"
                                                     : "this";
        m_error =
            path + ": reading " + kind + " files is not supported yet; only VCD result files can be opened";
        return false;
    }
    VcdData data;
    const bool ok = ReadVcdFile(path, options.threads, data, 0, options.resolution, options.tuneProcess);
    return TakeOrFail(data, ok);
}

bool CSdsFile::OpenVcdText(std::string_view text, const std::string& name, const SdsLoadOptions& options)
{
    Clear();
    m_path = name;
    m_fileType = kSdsFileVcd;
    VcdData data;
    const bool ok =
        ReadVcdBuffer(text, name, options.threads, data, 0, options.resolution, options.tuneProcess);
    return TakeOrFail(data, ok);
}

bool CSdsFile::TakeOrFail(VcdData& data, bool ok)
{
    // Take still allocates for the tree and the indexes. If that fails, the loaded data and the
    // half-filled members are released first, so that there is memory again for the error text,
    // and the object ends up empty with only its path and error set.
    try {
        return Take(data, ok);
    } catch (const std::bad_alloc&) {
        const std::string path = m_path;
        data = VcdData{};
        Clear();
        m_path = path;
        m_error = path + ": not enough memory to read this file";
        return false;
    }
}

bool CSdsFile::Take(VcdData& data, bool ok)
{
    // Warnings are taken before the result is looked at, so a failed read still shows them.
    m_warnings = std::move(data.warnings);
    if (!ok) {
        m_error = std::move(data.error);
        return false;
    }
    m_resolution = data.resolution;
    m_timescale = data.timescale;
    m_version = data.version;
    m_date = data.date;
    m_start = data.start;
    m_end = data.end;
    m_storeCount = data.storeCount;
    m_changeCount = data.changeCount;
    const auto& units = ResolutionUnitTexts();
    m_unit = static_cast<std::size_t>(std::find(units.begin(), units.end(), m_resolution) - units.begin());
    // When the resolution is not among the known units, m_unit equals units.size() and is no valid
    // index. The reader's basis is then dropped for a default one.
    m_basis = m_unit < units.size() ? data.basis : VcdTimeBasis{};
    m_unitWarningsAt = data.unitWarningsAt;
    m_unitWarningsCount = data.unitWarningsCount;
    m_stamp = data.stamp;
    // A stamp of size 0 counts as no stamp, which makes ChangedOnDisk answer false.
    m_stamped = data.stamp.size != 0;
    m_vars = std::move(data.vars);
    m_tree = std::make_unique<SdsBrowseNode>(SdsBrowseNode::GetScopeDelimiter());
    // data.scopes[i] lists the scope names of m_vars[i] from the top down. AddScope returns a
    // scope that is already there, so variables of one scope meet in the same node.
    for (std::size_t i = 0; i < m_vars.size(); ++i) {
        SdsBrowseNode* node = m_tree.get();
        for (const auto& s : data.scopes[i])
            node = node->AddScope(s);
        node->AddSignal(m_vars[i].leaf);
    }
    Index();
    return true;
}

namespace {

// Copies names and order but not the expansion state, so the copy starts collapsed.
void CopyTree(const SdsBrowseNode& from, SdsBrowseNode& to)
{
    for (const auto& leaf : from.GetSignals())
        to.AddSignal(leaf);
    for (std::size_t i = 0; i < from.GetScopeCount(); ++i) {
        const SdsBrowseNode* scope = from.GetScope(i);
        CopyTree(*scope, *to.AddScope(scope->GetName()));
    }
}

// Indexed by the state codes 0 to 8 that Cursor::Read gives; larger codes are clamped to 8 before
// use.
constexpr char kStateChars[] = "01xzuwlh-";

// A copy of s with every time multiplied by k, made as a read would append
// the changes (times only grow, no value repeats: the same changes result).
std::shared_ptr<const CChangeStore> ScaledCopy(const CChangeStore& s, SimTime k)
{
    auto out = std::make_shared<CChangeStore>(s.Kind(), s.Width());
    CChangeStore::Cursor c(&s);
    c.Seek(0);
    // Read returns nothing for a store that is not Logic, so reals and events are stepped one by
    // one. The products must fit in SimTime, which OpenFrom checks before it calls this.
    if (s.Kind() != EValueKind::Logic) {
        for (; c.Valid(); c.Next()) {
            if (s.Kind() == EValueKind::Real)
                out->AppendReal(c.Time() * k, c.Real());
            else
                out->Append(c.Time() * k, "1");
        }
        out->Seal();
        return out;
    }
    constexpr std::size_t kRun = 1024;
    const std::uint32_t width = s.Width();
    const std::uint32_t words = CChangeStore::Cursor::CodeWords(width);
    std::vector<SimTime> times(kRun);
    std::vector<std::uint64_t> codes(kRun * words);
    std::vector<CChangeStore::BitChange> bits;
    std::string text(width, '0');
    // Each Read goes on where the last one ended and returns 0 past the last change, which ends
    // the loop.
    for (std::size_t n; (n = c.Read(times.data(), codes.data(), kRun)) > 0;) {
        if (width == 1) {
            bits.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                bits[i] = {times[i] * k, kStateChars[std::min<std::uint64_t>(codes[i * words] & 15, 8)]};
            out->AppendBits(bits.data(), n);
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Each word holds 16 bits of the value, 4 bits of code apiece. In a 20-bit value, bit
            // 17 sits in w[1] at shift 4 and lands in text[2].
            const std::uint64_t* w = &codes[i * words];
            // Bit 0 is the last character.
            for (std::uint32_t b = 0; b < width; ++b)
                text[width - 1 - b] =
                    kStateChars[std::min<std::uint64_t>((w[b / 16] >> (4 * (b % 16))) & 15, 8)];
            out->Append(times[i] * k, text);
        }
    }
    out->Seal();
    return out;
}

} // namespace

// True when loading again with this resolution would give the same unit and the same unit
// warnings, so what is loaded can be kept. The warnings are compared with their own stretch of
// m_warnings; testing the sizes first keeps std::equal inside that stretch.
bool CSdsFile::ReadsAs(const std::string& resolution) const
{
    if (!m_basis.known || m_fileType != kSdsFileVcd || VcdReadUnit(m_basis, resolution) != m_unit)
        return false;
    const auto said = VcdUnitWarnings(m_path, m_timescale, m_basis, resolution, m_unit);
    return said.size() == m_unitWarningsCount &&
           std::equal(said.begin(), said.end(), m_warnings.begin() + static_cast<long>(m_unitWarningsAt));
}

bool CSdsFile::ChangedOnDisk() const
{
    SdsFileStamp now;
    // A file that can no longer be examined counts as unchanged, so deleting it does not make this
    // true.
    return m_stamped && SdsStampOf(m_path, now) && !(now == m_stamp);
}

// Returns false when the data cannot be derived exactly, and the caller then has to read the file
// itself. With an equal unit k stays 1 and both files share the same stores.
bool CSdsFile::OpenFrom(const CSdsFile& other, const std::string& resolution, unsigned threads)
{
    if (&other == this || !other.m_basis.known || other.m_fileType != kSdsFileVcd || !other.m_tree)
        return false;
    const VcdTimeBasis& b = other.m_basis;
    const std::size_t unit = VcdReadUnit(b, resolution);
    SimTime k = 1;
    if (unit != other.m_unit) {
        // Only to a finer unit, from times that were exact: each one then
        // becomes exactly what reading the file in that unit gives.
        const long double from = ResolutionUnitFs(other.m_unit), to = ResolutionUnitFs(unit);
        const auto fromFs = static_cast<std::uint64_t>(from), toFs = static_cast<std::uint64_t>(to);
        // From ns (1000000 fs) to ps (1000 fs) the factor is 1000. With a timescale of 10 ns,
        // 10000000 divides evenly by 1000000, so the ns times lost nothing to rounding; a
        // timescale of 100 ps would not, and is refused. Testing toFs for 0 must come before the
        // remainder by it.
        if (unit > other.m_unit || toFs == 0 || fromFs % toFs != 0 || b.timescaleFs % fromFs != 0 ||
            fromFs / toFs > 0x7FFFFFFF)
            return false;
        // Every time fits in 32 bits in the new unit, none was cut at the end of time.
        if (b.maxRaw > 0x7FFFFFFFull / (b.timescaleFs / toFs))
            return false;
        // In the example above, one raw step is 10000 ps, so raw times up to 214748 pass the limit
        // and scaled times cannot overflow.
        k = static_cast<SimTime>(fromFs / toFs);
    }
    try {
        std::vector<SdsVariable> vars = other.m_vars;
        if (k != 1) {
            // Each store once (aliases share theirs), on every core.
            std::vector<const CChangeStore*> stores;
            // Maps each store to its place in stores. emplace succeeds only the first time, so
            // three variables of which two are aliases give two entries, and each store is scaled
            // once.
            std::unordered_map<const CChangeStore*, std::size_t> slot;
            for (const auto& v : vars)
                if (v.store && slot.emplace(v.store.get(), stores.size()).second)
                    stores.push_back(v.store.get());
            std::vector<std::shared_ptr<const CChangeStore>> scaled(stores.size());
            if (threads == 0)
                threads = std::max(1u, std::thread::hardware_concurrency());
            threads = static_cast<unsigned>(
                std::min<std::size_t>(threads, std::max<std::size_t>(1, stores.size())));
            std::atomic<std::size_t> next{0};
            std::atomic<bool> failed{false};
            // Workers draw indexes from next, so no two write the same element of scaled.
            // bad_alloc is caught here because an exception leaving a thread ends the process;
            // moving next to the end stops the others after their current store.
            auto work = [&] {
                try {
                    for (std::size_t i; (i = next.fetch_add(1)) < stores.size();)
                        scaled[i] = ScaledCopy(*stores[i], k);
                } catch (const std::bad_alloc&) {
                    failed = true;
                    next = stores.size();
                }
            };
            std::vector<std::thread> crew;
            crew.reserve(threads);
            try {
                for (unsigned t = 1; t < threads; ++t)
                    crew.emplace_back(work);
            } catch (const std::system_error&) {
                // No more threads to be had (the system's limits): fewer do it.
            }
            // The calling thread works too, which is why the crew starts at 1 and why the job gets
            // done even when no thread could be started. Joining comes before failed and scaled
            // are read.
            work();
            for (auto& t : crew)
                t.join();
            if (failed)
                return false;
            // The look-up goes by the old pointer, which other still keeps alive. Aliases find the
            // same slot and so share the scaled store as well.
            for (auto& v : vars)
                if (v.store)
                    v.store = scaled[slot[v.store.get()]];
        }
        auto tree = std::make_unique<SdsBrowseNode>(SdsBrowseNode::GetScopeDelimiter());
        CopyTree(*other.m_tree, *tree);
        // The warnings are rebuilt in three parts: those before the unit warnings, the unit
        // warnings for the new resolution, and those after. The stretch keeps its start, but its
        // length may change.
        std::vector<std::string> warnings(
            other.m_warnings.begin(), other.m_warnings.begin() + static_cast<long>(other.m_unitWarningsAt));
        for (auto& w : VcdUnitWarnings(other.m_path, other.m_timescale, b, resolution, unit))
            warnings.push_back(std::move(w));
        const std::size_t unitCount = warnings.size() - other.m_unitWarningsAt;
        warnings.insert(warnings.end(),
                        other.m_warnings.begin() +
                            static_cast<long>(other.m_unitWarningsAt + other.m_unitWarningsCount),
                        other.m_warnings.end());

        // Up to here only local values were built, so each refusal above leaves what this object
        // held untouched.
        Clear();
        m_path = other.m_path;
        m_fileType = other.m_fileType;
        m_warnings = std::move(warnings);
        m_resolution = ResolutionUnitTexts()[unit];
        m_start = other.m_start * k;
        m_end = other.m_end * k;
        m_version = other.m_version;
        m_date = other.m_date;
        m_timescale = other.m_timescale;
        m_vars = std::move(vars);
        m_tree = std::move(tree);
        m_storeCount = other.m_storeCount;
        m_changeCount = other.m_changeCount;
        m_unit = unit;
        m_basis = b;
        m_unitWarningsAt = other.m_unitWarningsAt;
        m_unitWarningsCount = unitCount;
        m_stamp = other.m_stamp;
        m_stamped = other.m_stamped;
        Index();
        return true;
    } catch (const std::bad_alloc&) {
        return false; // reading the file may still do
    }
}

// The maps hold positions in m_vars, so this must run again whenever that vector is replaced.
// Names are lowered here once, which lets FindVariable ignore case without a scan.
void CSdsFile::Index()
{
    m_byName.clear();
    m_byLower.clear();
    m_byName.reserve(m_vars.size());
    for (std::size_t i = 0; i < m_vars.size(); ++i) {
        m_byName.emplace(m_vars[i].name, i);
        m_byLower.emplace(Lower(m_vars[i].name), i);
    }
}

void CSdsFile::GetDataRange(SimTime& start, SimTime& end) const
{
    start = m_start;
    end = m_end;
}

bool CSdsFile::GetInfo(int item, std::string& out) const
{
    // out is emptied first, so a false return leaves no text from an earlier call. Version, date,
    // timescale and messages return false when there is nothing to tell.
    out.clear();
    switch (item) {
    case kSdsInfoResolution:
        out = m_resolution;
        return true;
    case kSdsInfoInstanceFile:
        return false;
    case kSdsInfoVersion:
        out = m_version;
        return !out.empty();
    case kSdsInfoDate:
        out = m_date;
        return !out.empty();
    case kSdsInfoTimescale:
        out = m_timescale;
        return !out.empty();
    case kSdsInfoMessages:
        for (const auto& w : m_warnings)
            out += w + "\n";
        return !out.empty();
    default:
        return false;
    }
}

void CSdsFile::SetSignalNameColor(std::uint32_t colour)
{
    m_nameColor = colour;
    m_hasNameColor = true;
}

const SdsVariable* CSdsFile::FindVariable(std::string_view name) const
{
    // An exact match wins over one that ignores case. The pointer returned leads into m_vars and
    // is good only until the next load or Clear.
    auto it = m_byName.find(std::string(name));
    if (it != m_byName.end())
        return &m_vars[it->second];
    auto lo = m_byLower.find(Lower(name));
    return lo == m_byLower.end() ? nullptr : &m_vars[lo->second];
}

std::size_t CSdsFile::MemoryBytes() const
{
    std::size_t bytes = sizeof(*this) + m_vars.capacity() * sizeof(SdsVariable);
    std::vector<const CChangeStore*> seen;
    seen.reserve(m_vars.size());
    for (const auto& v : m_vars) {
        bytes += v.name.capacity() + v.scope.capacity() + v.leaf.capacity() + v.idCode.capacity();
        if (v.store)
            seen.push_back(v.store.get());
    }
    // Sorting brings equal pointers together so that unique can drop them, and a store shared by
    // aliases is counted once. A store shared with another file through OpenFrom is counted in
    // both.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (const CChangeStore* s : seen)
        bytes += s->MemoryBytes();
    return bytes;
}

} // namespace NSim
