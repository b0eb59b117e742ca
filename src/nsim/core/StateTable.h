// Wave shape of every state code, one table for single-bit signals and one
// for buses, each in a stimulus and a result flavour. The painter decides
// what a shape looks like; these tables decide which shape a code gets:
//
//   code                 single bit            bus
//   '1' 'H'              High                  Value
//   '0' 'L'              Low                   Value
//   'Z'                  Middle                Middle
//   'X' 'W'              Hatched               Hatched
//   'U'                  Checker               Checker
//   '-'                  Dashed                Value
//   'N'                  Nothing               Nothing
//   'v'                  Value, no text        Value, no text
//   'i'                  Checker               Checker
//   '#'                  LabelBox              LabelBox
//   '!'                  Solid (merged run)    Solid
//   '$'                  RedChecker            RedChecker
//   '('                  Yellow                Yellow
//   1000..19999          Generator             Generator
//   20000..65535         Value                 Value
//   anything else        Gap (edges kept)      Gap
//
// Result signals (read from a dump) show unknowns so they stand out: 'X',
// 'U', 'W' and '-' get Unknown, 'Z' gets HighZ, on one bit and on buses.
// Stimulus signals keep the plain shapes, which the edge tool's states use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nsim/core/StateCode.h"

namespace NSim {

enum EWaveShape : std::uint8_t
{
    eWaveHigh = 0,
    eWaveLow = 1,
    eWaveMiddle = 2,
    eWaveNothing = 3,
    eWaveHatched = 4,
    eWaveGap = 5, // nothing drawn, the edges around it kept
    eWaveValue = 6,
    eWaveLabelBox = 7,
    eWaveChecker = 8,
    eWaveSolid = 9,
    eWaveBlank10 = 10,
    eWaveGenerator = 11,
    eWaveGreen = 12,
    eWaveYellow = 13,
    eWaveCheckerTall = 14,
    eWaveRedChecker = 15,
    eWaveInverted = 16,
    eWaveBlank17 = 17,
    eWaveDotted = 18,
    eWaveDashed = 19,
    eWaveUnknown = 20, // a bad value: red box, text kept
    eWaveHighZ = 21,   // the middle level in its own colour
    eWaveShapeCount
};

class CStateTable
{
  public:
    CStateTable(bool bus, bool result = false);
    EWaveShape GetStateWave(unsigned code) const;
    bool IsBus() const { return m_bus; }
    bool IsResult() const { return m_result; }

    static const CStateTable& SingleBit();
    static const CStateTable& Bus();
    static const CStateTable& ResultSingleBit();
    static const CStateTable& ResultBus();

  private:
    bool m_bus;
    bool m_result;
    std::uint8_t m_chars[128];
};

// The code a result bus value is shown as: 'X' when any of its bits is
// unknown (x u w -), 'Z' when every bit floats, else the value's own code.
StateCode ClassifyValueBits(const char* bits, std::size_t n, StateCode own);

} // namespace NSim
