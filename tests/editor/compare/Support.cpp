/*
 * Builds dump text, runs the comparison and reads back its log for the compare tests. A test
 * writes the text from vcdText to disk, passes the paths to runCompare and checks the counts it
 * returns, then the log through logBody.
 */
#include "CompareFixture.h"

#include <fstream>
#include <sstream>

#include "compare/SimCompare.h"

std::string vcdText(const std::vector<std::string>& vars, const std::string& body)
{
    std::string s = "$timescale 1ns $end\n$scope module top $end\n";
    // Codes are handed out in list order from '!', then '"', '#', '$', '%'; bodies must use the
    // same ones.
    char id = '!';
    for (const std::string& v : vars) {
        const std::size_t blank = v.find(' ');
        s += "$var wire " + v.substr(0, blank) + " " + std::string(1, id++) + " " + v.substr(blank + 1) +
             " $end\n";
    }
    return s + "$upscope $end\n$enddefinitions $end\n" + body;
}

std::string logBody(const std::string& path)
{
    const std::string all = readAll(path);
    const std::size_t nl = all.find('\n');
    // A log without a line end yields an empty body.
    return nl == std::string::npos ? std::string() : all.substr(nl + 1);
}

SCompareResult runCompare(const SCompareArgs& a, IWaveAccessor* accessor)
{
    SCompareResult r;
    r.ok = CompareSimulationOutputs(accessor, a.golden, a.compare, a.choice, a.mode, a.display, a.max,
                                    a.scale, a.start, a.stop, a.cycle, a.strobe, a.width, a.log, r.error,
                                    r.mismatches, r.comparisons, r.warnings, r.unstable, nullptr);
    return r;
}
