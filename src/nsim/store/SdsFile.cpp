#include "nsim/store/SdsFile.h"

#include "nsim/store/VcdReader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <new>

namespace NSim {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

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
    m_vars = std::move(data.vars);
    m_tree = std::make_unique<SdsBrowseNode>(SdsBrowseNode::GetScopeDelimiter());
    for (std::size_t i = 0; i < m_vars.size(); ++i) {
        SdsBrowseNode* node = m_tree.get();
        for (const auto& s : data.scopes[i])
            node = node->AddScope(s);
        node->AddSignal(m_vars[i].leaf);
    }
    Index();
    return true;
}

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
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (const CChangeStore* s : seen)
        bytes += s->MemoryBytes();
    return bytes;
}

} // namespace NSim
