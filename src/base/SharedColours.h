// Process-wide colours (0x00BBGGRR) and the arrow head shapes. Every editor
// instance resets the colours when it is made, so a colour scheme change is
// picked up by the next instance; the arrows are built once.
#pragma once

#include <cstdint>

namespace NSim {
class CQvLineBuffer;
}

namespace NWave {

struct SSharedColours
{
    std::uint32_t compareColourA = 0;
    std::uint32_t compareColourB = 0;
    std::uint32_t editableNameColour = 0;
    std::uint32_t readOnlyNameColour = 0;
    std::uint32_t nameTextColour = 0;
    std::uint32_t nameTextColour2 = 0;
    std::uint32_t nameBackgroundColour = 0;
    std::uint32_t annotationBackground = 0;
    std::uint32_t waveColour = 0;
    std::uint32_t white = 0;
    std::uint32_t delayColour = 0;
    std::uint32_t highlightRed = 0;
    std::uint32_t textColour = 0;
    std::uint32_t labelFrameColour = 0;
    std::uint32_t cycleLineColour = 0;
    std::uint32_t rowLineColour = 0;
    std::uint32_t setNameColour = 0;
};

// The table as last reset.
const SSharedColours& sharedColours();
void resetSharedColours();

// Arrow heads (two polylines each), empty until the first instance.
NSim::CQvLineBuffer& leftArrowShape();
NSim::CQvLineBuffer& rightArrowShape();
// How many times the arrow shapes were built (1 after any instance).
int arrowShapeBuilds();

} // namespace NWave
