// File dialog filter texts made when the library is loaded.
#pragma once

#include <string>

namespace NWave {

const std::string& tocFileFilter();
const std::string& resultFileFilter();
// Result file kinds followed by TOC files, for the Open Result File dialog.
const std::string& openResultFileFilter();
const std::string& signalListFileFilter();

} // namespace NWave
