#include "host/FileFilters.h"

namespace NWave {

// Made at load time, TOC and result filters first, as the dialogs expect them.
static const std::string g_tocFilter = "TOC Files (*.toc)|*.toc|";
static const std::string g_resultFilter =
    "Wave Files (*.wav)|*.wav|Verilog Files (*.vcd)|*.vcd|Vantage Files (*.van)|*.van|"
    "Pravik Trace(*.trc)|*.trc|List Files (*.vec)|*.vec|";
static const std::string g_openResultFilter = g_resultFilter + g_tocFilter + "|";

const std::string& tocFileFilter() { return g_tocFilter; }
const std::string& resultFileFilter() { return g_resultFilter; }
const std::string& openResultFileFilter() { return g_openResultFilter; }
const std::string& signalListFileFilter()
{
    static const std::string f = "Wave Signal List Files (*.sig)|*.sig||";
    return f;
}

}  // namespace NWave
