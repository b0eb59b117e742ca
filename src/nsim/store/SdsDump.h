// The normalized text dump of a result file: the form golden files keep.
//   resolution UNIT
//   signal NAME WIDTH      (every variable in declaration order)
//   TIME VALUE             (its changes in time order)
#pragma once

#include "nsim/store/SdsFile.h"

#include <cstdio>
#include <string>

namespace NSim {

// Writes to out; false when writing fails.
bool WriteSdsDump(const CSdsFile& file, std::FILE* out);
std::string SdsDumpText(const CSdsFile& file);

} // namespace NSim
