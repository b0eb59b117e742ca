// Value change dump reader. Parses the header once, then the body in chunks
// split at '#' time lines, on several threads, into per-signal change stores.
#pragma once

#include "nsim/store/ChangeStore.h"
#include "nsim/store/SdsFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace NSim {

struct VcdData
{
    std::vector<SdsVariable> vars;                // declaration order; tree built by the caller
    std::vector<std::vector<std::string>> scopes; // scope path of each variable
    std::string resolution = "ns";                // unit text the times are in
    std::string timescale;                        // as written
    std::string version, date;
    SimTime start = 0, end = 0;
    std::size_t storeCount = 0;
    std::size_t changeCount = 0;
    std::vector<std::string> warnings;
    std::string error; // "FILE:LINE: message" when the file cannot be read
    VcdTimeBasis basis;
    // warnings[unitWarningsAt, + unitWarningsCount) are about the time unit
    // (the others do not depend on it).
    std::size_t unitWarningsAt = 0, unitWarningsCount = 0;
    SdsFileStamp stamp; // of the file read (none for text in memory)
};

// The 18 resolution unit texts, finest first, and their size in fs.
const std::vector<std::string>& ResolutionUnitTexts();
long double ResolutionUnitFs(std::size_t index);

// The unit (an index of ResolutionUnitTexts) that a read asking for
// resolution (empty: the file's own timescale) takes, for the file that basis
// tells of; and the warnings about it that such a read gives, name being what
// they call the file and timescale its timescale as written.
std::size_t VcdReadUnit(const VcdTimeBasis& basis, const std::string& resolution);
std::vector<std::string> VcdUnitWarnings(const std::string& name, const std::string& timescale,
                                         const VcdTimeBasis& basis, const std::string& resolution,
                                         std::size_t unit);

// threads 0: every core. name is what messages call the file. chunkBytes 0
// sizes the body's chunks from the file and thread count; tests set it small
// to split little files.
// resolution, when given (a unit text such as "ps"), is the unit the times
// are converted to (or the finest coarser one that holds them; a warning
// says so either way when it loses precision). tuneProcess: the host program
// lets the read tune the whole process for a big file (allocator
// thresholds, huge pages over the heap, giving freed memory back); a library
// alone never does.
bool ReadVcdFile(const std::string& path, unsigned threads, VcdData& out, std::size_t chunkBytes = 0,
                 const std::string& resolution = {}, bool tuneProcess = false);
bool ReadVcdBuffer(std::string_view text, const std::string& name, unsigned threads, VcdData& out,
                   std::size_t chunkBytes = 0, const std::string& resolution = {}, bool tuneProcess = false);
// The declarations only, for what a file says of itself (timescale,
// version, date, variables): nothing past $enddefinitions is read, so a huge
// or damaged body costs nothing. The variables have no stores; resolution is
// the timescale's own unit (a full read may take a coarser one for times
// that do not fit in 32 bits); start and end stay 0.
bool ReadVcdHeader(const std::string& path, VcdData& out);

} // namespace NSim
