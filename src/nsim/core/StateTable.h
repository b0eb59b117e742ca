// Wave shape (0..19) of every state code, one table for single-bit signals
// and one for buses. The painter decides what a shape looks like; these
// tables decide which shape a code gets:
//
//   code                 single bit            bus
//   '1' 'H'              0 high                6 value
//   '0' 'L'              1 low                 6 value
//   'Z'                  2 middle              2 middle
//   'X' 'W'              4 hatched             4 hatched
//   'U'                  8 checkerboard        8 checkerboard
//   '-'                  19 dashed middle      6 value
//   'N'                  3 nothing             3 nothing
//   'v'                  6 value, no text      6 value, no text
//   'i'                  8 checkerboard        8 checkerboard
//   '#'                  7 labelled box        7 labelled box
//   '!'                  9 solid (merged run)  9 solid
//   '$'                  15 red checkerboard   15 red checkerboard
//   '('                  13 yellow             13 yellow
//   1000..19999          11 generator          11 generator
//   20000..65535         6 value               6 value
//   anything else        5 nothing, edges kept 5
#pragma once

#include <cstdint>

#include "nsim/core/StateCode.h"

namespace NSim {

class CStateTable
{
  public:
    explicit CStateTable(bool bus);
    int GetStateWave(unsigned code) const;
    bool IsBus() const { return m_bus; }

    static const CStateTable& SingleBit();
    static const CStateTable& Bus();

  private:
    bool m_bus;
    std::uint8_t m_chars[128];
};

} // namespace NSim
