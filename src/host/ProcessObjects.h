// What exists once per loaded library, made in a fixed order at load time:
// the generator dialogs' texts, the application object, the interface
// factory, the print selection rows, the dialog texts and the file filters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWinApp;

namespace NWave {

struct SProcessTexts
{
    std::string stimulusVectorsPrompt; // "Number of Stimulus Vectors: "
    std::string stimulusCaption;       // "Stimulus Generation"
    std::string generatorSpare[3];
    std::string emptyHierarchyLine; // "+"
    std::string compareSpare;
    std::string compareCaption; // "Simulation Output Comparison"
    std::string signalDialogSpare[2];
    std::string signalCountPrompt; // "Number of Signals: "
};

const SProcessTexts& processTexts();
CWinApp& waveformApp();
// Rows of the signals selected before printing.
std::vector<std::uint16_t>& printSelectionRows();

} // namespace NWave
