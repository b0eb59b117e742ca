// Reads a .toc text into a group: the body, then the editor's records.
// Each record kind has its handler in a table; everything taken from the
// file is range-checked before it reaches the group. Internal to CTocFile.
#pragma once

#include <string>

namespace NSim {

class CSdsGroup;

// 1, or 0 with error "PATH:LINE: expected ..., found ...".
int readTocText(const std::string& path, CSdsGroup* group, const std::string& content, std::string& error);

} // namespace NSim
