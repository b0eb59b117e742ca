#include "platform/gfx/Colour.h"

COLORREF GetSysColor(int index)
{
    static constexpr COLORREF table[] = {
        RGB(212, 208, 200), // scroll bar
        RGB(58, 110, 165),  // background
        RGB(10, 36, 106),   // active caption
        RGB(128, 128, 128), // inactive caption
        RGB(212, 208, 200), // menu
        RGB(255, 255, 255), // window
        RGB(0, 0, 0),       // window frame
        RGB(0, 0, 0),       // menu text
        RGB(0, 0, 0),       // window text
        RGB(255, 255, 255), // caption text
        RGB(212, 208, 200), // active border
        RGB(212, 208, 200), // inactive border
        RGB(128, 128, 128), // app workspace
        RGB(10, 36, 106),   // highlight
        RGB(255, 255, 255), // highlight text
        RGB(212, 208, 200), // button face
        RGB(128, 128, 128), // button shadow
        RGB(128, 128, 128), // grey text
        RGB(0, 0, 0),       // button text
        RGB(212, 208, 200), // inactive caption text
        RGB(255, 255, 255), // button highlight
        RGB(64, 64, 64),    // 3-D dark shadow
        RGB(212, 208, 200), // 3-D light
        RGB(0, 0, 0),       // info text
        RGB(255, 255, 225), // info background
    };
    if (index < 0 || index >= static_cast<int>(sizeof table / sizeof table[0]))
        return 0;
    return table[index];
}
