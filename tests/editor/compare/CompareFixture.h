// Small dumps written on the fly and the editor fixture, for the
// comparison tests.
#pragma once

#include "../doc/EditorFixture.h"

#include <string>
#include <vector>

// A one-scope dump ("top") at 1 ns. vars: "WIDTH NAME" each, identifiers
// given in order from '!'; body: the value change lines after the header.
std::string vcdText(const std::vector<std::string>& vars, const std::string& body);

// The log without its first (dated) line.
std::string logBody(const std::string& path);

struct SCompareResult
{
    bool ok = false;
    std::string error;
    long mismatches = -1, comparisons = -1, warnings = -1, unstable = -1;
};

struct SCompareArgs
{
    std::string golden, compare, log;
    int choice = 3, mode = 0, display = 0;
    long max = 200;
    std::string scale = "ns";
    long start = 0;
    std::string stop = "End of File";
    long cycle = 100, strobe = 90, width = 10;
};

SCompareResult runCompare(const SCompareArgs& a, IWaveAccessor* accessor = nullptr);
