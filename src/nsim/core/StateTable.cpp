/*
 * Maps state codes to wave shapes through a 128-entry table for character codes and range tests
 * for the codes above it. The four shared tables are built on first use and stay constant
 * afterwards.
 */
#include "nsim/core/StateTable.h"

#include <cstring>

namespace NSim {

CStateTable::CStateTable(bool bus, bool result) : m_bus(bus), m_result(result)
{
    // Shapes fit in one byte, so memset can make Gap the default for characters not set below.
    std::memset(m_chars, eWaveGap, sizeof m_chars);
    auto set = [this](char c, EWaveShape shape) { m_chars[static_cast<unsigned char>(c)] = shape; };
    if (bus) {
        for (char c : {'0', '1', 'L', 'H', '-'})
            set(c, eWaveValue);
    } else {
        set('1', eWaveHigh);
        set('H', eWaveHigh);
        set('0', eWaveLow);
        set('L', eWaveLow);
        set('-', eWaveDashed);
    }
    set('W', eWaveHatched);
    set('Z', eWaveMiddle);
    set('X', eWaveHatched);
    set('U', eWaveChecker);
    set('N', eWaveNothing);
    set('v', eWaveValue);
    set('i', eWaveChecker);
    set('#', eWaveLabelBox);
    set('!', eWaveSolid);
    set('$', eWaveRedChecker);
    set('(', eWaveYellow);
    // This has to follow the common entries, since it overwrites some of them: 'X' goes from
    // Hatched to Unknown. Lower-case x, u, w and z get a shape only here; in stimulus tables they
    // stay Gap.
    if (result) {
        for (char c : {'X', 'x', 'U', 'u', 'W', 'w', '-'})
            set(c, eWaveUnknown);
        set('Z', eWaveHighZ);
        set('z', eWaveHighZ);
    }
}

EWaveShape CStateTable::GetStateWave(unsigned code) const
{
    if (code < 128)
        return static_cast<EWaveShape>(m_chars[code]);
    if (isGeneratorCode(code))
        return eWaveGenerator;
    if (isValueCode(code))
        return eWaveValue;
    return eWaveGap;
}

const CStateTable& CStateTable::SingleBit()
{
    static const CStateTable table(false);
    return table;
}

const CStateTable& CStateTable::Bus()
{
    static const CStateTable table(true);
    return table;
}

const CStateTable& CStateTable::ResultSingleBit()
{
    static const CStateTable table(false, true);
    return table;
}

const CStateTable& CStateTable::ResultBus()
{
    static const CStateTable table(true, true);
    return table;
}

StateCode ClassifyValueBits(const char* bits, std::size_t n, StateCode own)
{
    // Without this test an empty value would count as all floating and become 'Z'.
    if (n == 0)
        return own;
    bool allZ = true;
    for (std::size_t i = 0; i < n; ++i) {
        switch (bits[i]) {
        case 'x':
        case 'X':
        case 'u':
        case 'U':
        case 'w':
        case 'W':
        case '-':
            // One unknown bit decides at once: "z0x" gives 'X', "zzz" gives 'Z' and "zz1" keeps
            // its own code.
            return State::Unknown;
        case 'z':
        case 'Z':
            break;
        default:
            allZ = false;
        }
    }
    return allZ ? State::HighZ : own;
}

} // namespace NSim
