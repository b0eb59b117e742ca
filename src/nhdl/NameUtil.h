// Names from the host's design browser and numbered result file series.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace NHdl {

// A hierarchical path of the host ("top.cpu.data[7:0]", "/top/cpu/data[7:0]",
// "top:cpu:data(7 downto 0)" with sep ':') -> the editor's wave name
// "/top/cpu/data<7:0>": hierarchy joined by '/' with a leading '/'; every
// select of the leaf ([m:l], (m:l), (m downto l), (a to b), <m:l>, [n]) as
// <m:l>, <a:b> or <n>, indices in written order; scope names stay as given.
// '.', '/' and sep separate hierarchy levels outside a range. An escaped
// identifier loses its backslash. Empty for a path with no name in it.
std::string fullHierPathItem2WaveNameStr(std::string_view path, char sep = ':');

// text split at any of the delimiter characters. Empty fields are dropped
// unless keepEmpty.
std::vector<std::string> split(std::string_view text, std::string_view delimiters, bool keepEmpty = false);

// A result file and its numbered siblings, all existing regular files, in
// this order: path itself, then STEM N EXT and STEM _ N EXT in the same
// directory (STEM and EXT those of path, EXT compared exactly, N decimal
// without leading zeros, from 1), by N, "" before "_" for one N.
// For "run.vcd": run.vcd, run1.vcd, run_1.vcd, run2.vcd, ..., run10.vcd.
// Not counted: run01.vcd, run_a.vcd, run1.VCD, run-1.vcd, directories.
// Empty when path itself does not exist. maxCount > 0 limits the count.
std::vector<std::string> listExistingNumeratedFileNames(const std::string& path, unsigned maxCount = 0);

} // namespace NHdl
