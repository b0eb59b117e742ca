// Small shared pieces of the document layer: making a library signal for a
// set of kind flags, splitting member lists, and the waveform window's
// markers as the signal list and TOC records see them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWaveWindow;
namespace NSim {
class CSignal;
}

namespace NWave {

// Flag 8 an expression signal, flag 32 a set (its member list is the name),
// else a plain signal.
NSim::CSignal* makeSignal(const std::string& name, int kindFlags);
// Fields of a member list, split at blanks and commas.
std::vector<std::string> splitNames(const std::string& text);

struct SMarkerRecord
{
    std::int32_t time = 0;
    int kind = 0; // 0 none, 1 time, 2 label
    std::string label;
};
std::vector<SMarkerRecord> windowMarkers(CWaveWindow* window);
// kindText "NULL", "TIME" or "LABEL".
bool addWindowMarker(CWaveWindow* window, std::int32_t time, const std::string& kindText,
                     const std::string& label);

} // namespace NWave
