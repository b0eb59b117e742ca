// One connected result file (a data base): its variables with their change
// stores, browse tree, resolution and data range. Read-only once loaded;
// the stores may be shared with signals that outlive nothing: a signal keeps
// its store alive through the shared pointer.
#pragma once

#include "nsim/store/ChangeStore.h"
#include "nsim/store/SdsBrowseNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace NSim {

// File kinds of the open filter; 0 chooses by the file's extension.
enum ESdsFileType : int
{
    kSdsFileAuto = 0,
    kSdsFileWav = 1,
    kSdsFileTrc = 2,
    kSdsFileVcd = 3, // names its signals in the editor's own naming
    kSdsFileVan = 4,
    kSdsFileVec = 5,
};

// Information items of CSdsFile::GetInfo.
enum ESdsInfo : int
{
    kSdsInfoResolution = 0,   // the resolution unit text, e.g. "ns"
    kSdsInfoInstanceFile = 1, // hierarchical instance name file (none for VCD)
    kSdsInfoVersion = 2,      // the writer's version text ($version)
    kSdsInfoDate = 3,         // $date text
    kSdsInfoTimescale = 4,    // $timescale as written, e.g. "1 fs"
    kSdsInfoMessages = 5,     // load warnings, one a line
};

struct SdsVariable
{
    std::string name;    // editor name: "/tb/dut/q<7:0>"
    std::string scope;   // "/tb/dut" ("/" for a variable outside every scope)
    std::string leaf;    // "q<7:0>"
    std::string varType; // as declared: "wire", "reg", "integer", "real", "event", ...
    std::string idCode;  // the file's identifier code
    EValueKind kind = EValueKind::Logic;
    std::uint32_t width = 1;
    bool hasRange = false; // msb/lsb hold the declared range
    int msb = 0;
    int lsb = 0;
    std::shared_ptr<const CChangeStore> store; // shared by aliased identifiers
};

struct VcdData;

// What a read chose its time unit from: enough to tell the unit, and what
// it says of it, of a read of the same file asking for another resolution.
struct VcdTimeBasis
{
    bool known = false; // false: only reading the file again tells
    std::uint64_t timescaleFs = 0;
    std::uint64_t tailRaw = 0; // the first guess of the largest time (the last time line's)
    std::uint64_t maxRaw = 0;  // the largest time read
};

// Which file, and which version of it, a load read: a file changed since
// (a new run written over it) is read again, never shared.
struct SdsFileStamp
{
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const SdsFileStamp&) const = default;
};
// The stamp of the file at path now; false when it cannot be looked at.
bool SdsStampOf(const std::string& path, SdsFileStamp& stamp);

// Whether loads may tune the whole process for big files (allocator
// thresholds, huge pages over the heap, returning freed memory): a host
// program's choice, off unless it allows it.
void AllowProcessTuningForLoads(bool allow);
bool ProcessTuningForLoadsAllowed();
// The allocator's heap pad and trim threshold that a tuned load sets.
inline constexpr std::size_t kLoadHeapKeep = std::size_t{64} << 20;

struct SdsLoadOptions
{
    unsigned threads = 0; // 0: every core
    // The unit to read the times in (a document's resolution); empty: the
    // file's own timescale.
    std::string resolution = {};
    bool tuneProcess = ProcessTuningForLoadsAllowed();
};

class CSdsFile
{
  public:
    CSdsFile();
    ~CSdsFile();
    CSdsFile(const CSdsFile&) = delete;
    CSdsFile& operator=(const CSdsFile&) = delete;

    // Loads a result file. False when it cannot be read at all: GetError()
    // then says "FILE:LINE: message". A damaged or rescaled file loads with
    // warnings (GetWarnings).
    bool Open(const std::string& path, int fileType = kSdsFileAuto, const SdsLoadOptions& options = {});
    // The same from text in memory (a dump made on the fly); name is the
    // file name messages use.
    bool OpenVcdText(std::string_view text, const std::string& name, const SdsLoadOptions& options = {});
    // The same file as other holds it, as a read asking for resolution
    // (empty: the file's own) would give it, made from other's data without
    // reading the file: the changes are shared when that read takes other's
    // unit, their times multiplied when it takes a finer one that holds them
    // exactly. False, and nothing made, when only reading the file gives it.
    bool OpenFrom(const CSdsFile& other, const std::string& resolution, unsigned threads = 0);
    // Whether a read asking for resolution gives exactly this data.
    bool ReadsAs(const std::string& resolution) const;
    // Whether the file on disk was written since it was read (false when
    // it cannot be looked at: what was read is all there is).
    bool ChangedOnDisk() const;
    const std::string& GetError() const { return m_error; }
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

    // The kind a file type or extension stands for; kSdsFileAuto when unknown.
    static int FileTypeFromExtension(std::string_view path);

    const std::string& GetFileName() const { return m_path; } // the path as opened
    int GetFileType() const { return m_fileType; }
    // Result files report kind 1 (simulation result data).
    int GetKind() const { return 1; }

    // One of the unit texts "fs" .. "100ms " (with its blank), "sec", "min", "hr".
    const std::string& GetResolution() const { return m_resolution; }
    // First and last time of the file in resolution units (0, 0 when empty).
    void GetDataRange(SimTime& start, SimTime& end) const;
    // False for an item the file does not have.
    bool GetInfo(int item, std::string& out) const;

    // 0x00BBGGRR; HasSignalNameColor() false until one is set.
    std::uint32_t GetSignalNameColor() const { return m_nameColor; }
    bool HasSignalNameColor() const { return m_hasNameColor; }
    void SetSignalNameColor(std::uint32_t colour);
    void ClearSignalNameColor() { m_hasNameColor = false; }

    // Variables in declaration order (an alias is its own entry).
    std::size_t GetVariableCount() const { return m_vars.size(); }
    const SdsVariable& GetVariable(std::size_t i) const { return m_vars[i]; }
    const std::vector<SdsVariable>& GetVariables() const { return m_vars; }
    // By editor name: an exact match first, else one ignoring case. Null if none.
    const SdsVariable* FindVariable(std::string_view name) const;

    SdsBrowseNode* GetSignalTree() { return m_tree.get(); }
    const SdsBrowseNode* GetSignalTree() const { return m_tree.get(); }

    // Distinct stores (aliases counted once) and their changes.
    std::size_t GetStoreCount() const { return m_storeCount; }
    std::size_t GetChangeCount() const { return m_changeCount; }
    std::size_t MemoryBytes() const;

  private:
    void Clear();
    bool Take(VcdData& data, bool ok);
    bool TakeOrFail(VcdData& data, bool ok); // Take; running out of memory is an error
    void Index();

    std::string m_path;
    int m_fileType = kSdsFileAuto;
    std::string m_error;
    std::vector<std::string> m_warnings;
    std::string m_resolution = "ns";
    SimTime m_start = 0;
    SimTime m_end = 0;
    std::string m_version, m_date, m_timescale;
    std::uint32_t m_nameColor = 0;
    bool m_hasNameColor = false;
    std::vector<SdsVariable> m_vars;
    std::unordered_map<std::string, std::size_t> m_byName;  // exact
    std::unordered_map<std::string, std::size_t> m_byLower; // lower case, first declared wins
    std::unique_ptr<SdsBrowseNode> m_tree;
    std::size_t m_storeCount = 0;
    std::size_t m_changeCount = 0;
    // What other resolutions may be had from (see VcdReader.h).
    std::size_t m_unit = 0; // index of the resolution in ResolutionUnitTexts
    VcdTimeBasis m_basis;
    std::size_t m_unitWarningsAt = 0, m_unitWarningsCount = 0;
    SdsFileStamp m_stamp;
    bool m_stamped = false;
};

} // namespace NSim
