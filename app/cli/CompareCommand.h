// pellivar-cli compare: the simulation output comparison without a window.
#pragma once

#include <string>
#include <vector>

// args: everything after the word "compare". Exit code: 0 no mismatch,
// 1 mismatches, 2 bad arguments or a failed run.
int RunCompareCommand(const std::vector<std::string>& args);

extern const char* const kCompareUsage;
