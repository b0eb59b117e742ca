// File name helpers ('/' and '\' both separate directories).
#pragma once

#include <string>
#include <string_view>

namespace NSim {

// Extension of the file name without the dot ("toc"); empty when none.
// A leading dot of a file name (".sig") is not an extension separator.
std::string getFileExtension(std::string_view path);

// path with its extension replaced by ext (a leading dot of ext is ignored);
// "run.vcd" + "prt" -> "run.prt", "run" + "sig" -> "run.sig".
std::string buildFileName(std::string_view path, std::string_view ext);

// Directory part of path. withoutSeparator 0: with its trailing separator,
// empty for a bare file name ("dir/a.vcd" -> "dir/"). 1: without it, "." for
// a bare file name ("dir/a.vcd" -> "dir"), "/" for a file in the root.
std::string getDirectoryName(std::string_view path, int withoutSeparator = 0);

// Local date and time as "Tue Dec 22 18:00:47 2026".
std::string qvGetCurrentTime();

} // namespace NSim
