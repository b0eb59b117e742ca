/*
 * Builds the library's process-wide objects as statics of one unit and hands out references to
 * them, so callers share the same instances. Later objects are built from earlier ones, which
 * makes their declaration order part of the code.
 */
#include "host/ProcessObjects.h"

#include "base/FileFilters.h"
#include "host/WaveInterface.h"
#include "platform/wnd/App.h"

namespace NWave {

namespace {

// The library's application object.
class CWaveformApp : public CWinApp
{
  public:
    CWaveformApp() : CWinApp("Pellivar Wave") {}
    BOOL InitInstance() override { return CWinApp::InitInstance(); }
};

// In load order; one translation unit keeps the order defined.
SProcessTexts g_generatorTexts{
    "Number of Stimulus Vectors: ", "Stimulus Generation", {"", "", ""}, "", "", "", {"", ""}, ""};
CWaveformApp g_app;
CInterfaceFactory g_interfaceFactory;
std::vector<std::uint16_t> g_printSelection;
// Starts as a copy of the generator texts, which must therefore be declared above, and then fills
// in three of the fields left empty there.
const SProcessTexts g_texts = [] {
    SProcessTexts t = g_generatorTexts;
    t.emptyHierarchyLine = "+";
    t.compareCaption = "Simulation Output Comparison";
    t.signalCountPrompt = "Number of Signals: ";
    return t;
}();
const std::string g_tocFilter = "TOC Files (*.toc)|*.toc|";
const std::string g_resultFilter =
    "Wave Files (*.wav)|*.wav|Verilog Files (*.vcd)|*.vcd|Vantage Files (*.van)|*.van|"
    "Pravik Trace(*.trc)|*.trc|List Files (*.vec)|*.vec|";
// Both parts end in a single bar so that they can be joined; the extra one forms the double bar
// that ends a filter string.
const std::string g_openResultFilter = g_resultFilter + g_tocFilter + "|";

} // namespace

const SProcessTexts& processTexts()
{
    return g_texts;
}
CWinApp& waveformApp()
{
    return g_app;
}
std::vector<std::uint16_t>& printSelectionRows()
{
    return g_printSelection;
}

const std::string& tocFileFilter()
{
    return g_tocFilter;
}
const std::string& resultFileFilter()
{
    return g_resultFilter;
}
const std::string& openResultFileFilter()
{
    return g_openResultFilter;
}
const std::string& signalListFileFilter()
{
    static const std::string f = "Wave Signal List Files (*.sig)|*.sig||";
    return f;
}

} // namespace NWave
