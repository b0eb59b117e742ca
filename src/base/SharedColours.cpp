/*
 * Holds one colour table and two arrow shapes for the whole process. resetSharedColours fills the
 * table in place and, on its first call only, builds the shapes; before that the colours are all 0
 * and the shapes empty. References from the accessors stay valid across resets and show the new
 * values.
 */
#include "base/SharedColours.h"

#include "nhdl/PathUtil.h"
#include "nsimui/QvLineBuffer.h"
#include "platform/gfx/Colour.h"

namespace NWave {

namespace {

SSharedColours g_colours;
NSim::CQvLineBuffer g_leftArrow(100);
NSim::CQvLineBuffer g_rightArrow(100);
bool g_arrowsNotBuilt = true;
int g_arrowBuilds = 0;

// Both shapes come from one point list with x negated for the right one: (-3, 1) on the left
// becomes (3, 1).
void buildArrows()
{
    // Second polyline mirrors the first for the other direction.
    static const int pts[][2] = {{-3, 1},  {-6, 1},  {-6, 2},  {-7, 2},  {-7, 0},
                                 {-7, -1}, {-7, -2}, {-6, -2}, {-6, -1}, {-2, -1}};
    g_leftArrow.Clear();
    g_rightArrow.Clear();
    for (int i = 0; i < 10; ++i) {
        // Points 0 to 4 form the first polyline and 5 to 9 the second; without this break the two
        // would be joined.
        if (i == 5) {
            g_leftArrow.NewLine();
            g_rightArrow.NewLine();
        }
        g_leftArrow.AddPoint(pts[i][0], pts[i][1]);
        g_rightArrow.AddPoint(-pts[i][0], pts[i][1]);
    }
    g_leftArrow.NewLine();
    g_rightArrow.NewLine();
    ++g_arrowBuilds;
}

} // namespace

const SSharedColours& sharedColours()
{
    return g_colours;
}

void resetSharedColours()
{
    SSharedColours& c = g_colours;
    c.compareColourA = 0x00B400;
    // Blue is the high byte, so 0x0000FF is red and 0xFF0000 is blue.
    c.compareColourB = 0x0000FF;
    c.editableNameColour = 0x646464;
    c.readOnlyNameColour = (qvIsUnix() || qvIsWin32s()) ? 0x828282 : 0xFF8000;
    // System colours are read again at each reset, which is how a changed scheme gets in.
    c.nameTextColour = GetSysColor(COLOR_BTNTEXT);
    c.nameTextColour2 = GetSysColor(COLOR_BTNTEXT);
    c.nameBackgroundColour = GetSysColor(COLOR_3DFACE);
    c.annotationBackground = 0x80FFFF;
    c.waveColour = GetSysColor(COLOR_WINDOWTEXT);
    c.white = 0xFFFFFF;
    c.delayColour = 0xFF0000;
    c.highlightRed = 0x0000FF;
    c.textColour = GetSysColor(COLOR_WINDOWTEXT);
    c.labelFrameColour = 0xFFFF80;
    c.cycleLineColour = 0xFFFF80;
    c.rowLineColour = 0xFFFF80;
    c.setNameColour = 0xFF0000;
    if (g_arrowsNotBuilt) {
        buildArrows();
        g_arrowsNotBuilt = false;
    }
}

NSim::CQvLineBuffer& leftArrowShape()
{
    return g_leftArrow;
}
NSim::CQvLineBuffer& rightArrowShape()
{
    return g_rightArrow;
}
int arrowShapeBuilds()
{
    return g_arrowBuilds;
}

} // namespace NWave
