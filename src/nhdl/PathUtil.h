// Path utilities of the host (std::filesystem based).
#pragma once

#include <string>

// Bits of fileExists' mode: 0 any existing entry; kFileRegular a regular file
// (not a directory); kFileReadable readable; kFileWritable writable. The
// editor asks fileExists(path, 3): a readable regular file.
inline constexpr int kFileRegular = 1;
inline constexpr int kFileReadable = 2;
inline constexpr int kFileWritable = 4;
bool fileExists(const std::string& path, int mode = 0);

// 0 when both name the same file (after normalising; symbolic links and
// hard links resolved when both exist), else <0 or >0 like strcmp.
int compareFileName(const std::string& a, const std::string& b);

// dir joined with name by one '/'; name alone when it is absolute or dir empty.
std::string qvAppendPath(const std::string& dir, const std::string& name);

bool qvIsUnix();
bool qvIsWin32s();

namespace qvpfRuntime {
// '\' taken as '/', "." and "name/.." removed, repeated separators joined,
// no trailing separator (except the root). Relative paths stay relative.
std::string normalizePath(const std::string& path);
} // namespace qvpfRuntime

// The same functions under the simulator interface's namespace.
namespace NHdl {
using ::compareFileName;
using ::fileExists;
using ::qvAppendPath;
using ::qvIsUnix;
using ::qvIsWin32s;
namespace qvpfRuntime = ::qvpfRuntime;
} // namespace NHdl
