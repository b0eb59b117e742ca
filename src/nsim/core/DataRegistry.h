// Process-wide list of loaded result files, shared by the groups that
// connect them. Internal to the library.
#pragma once

#include <string>

namespace NSim {

class CSdsFile;
class CSdsGroup;

namespace DataRegistry {
// The loaded file for path (loading it on first use); null with error set.
// resolution: empty for the file's own; else the file with its times in
// that unit. A file loaded already serves: the same one when it is what a
// read asking for resolution gives, else a copy of it sharing its changes or
// with its times scaled to a finer unit; it is read again for a coarser
// unit (that rounds) or when it was written since it was loaded.
CSdsFile* Acquire(const std::string& path, int fileType, std::string& error,
                  const std::string& resolution = {});
void RegisterGroup(CSdsGroup* group);
void UnregisterGroup(CSdsGroup* group);
// Frees files no live group holds.
void CloseUnconnected();
} // namespace DataRegistry

} // namespace NSim
