// The display options of one editor instance, held by the globals. Every
// level reads them here; the Options dialog edits a copy that its command
// writes back after OK.
#pragma once

#include <string>

namespace NWave {

struct SWaveOptions
{
    // Pixels unless said.
    int waveHeight = 17;  // 0..100
    int waveSpacing = 27; // 1..100, the row pitch
    int busSlant = 3;     // 0..15
    bool showRadix = false;
    int waveSlant = 0; // 0..100
    std::string gridText = "10";
    bool showCycleBoundaries = false;
    bool showSignalBoundaries = false;
    int signedDisplay = 0; // 0 signed, 1 unsigned
    int lastFilterIndex = 1;
    int gridSize = 10; // time units, >= 1
    std::string lastExtension = "wav";
    // Radix given to new signals wider than one bit (hexadecimal).
    int defaultRadix = 2;
    // Times on the ruler, in the time box, tabs and status panes with their
    // unit ("1.25 us"); off: plain numbers of the resolution.
    bool showTimeUnits = true;
};

} // namespace NWave
