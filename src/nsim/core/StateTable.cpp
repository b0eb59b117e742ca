#include "nsim/core/StateTable.h"

#include <cstring>

namespace NSim {

CStateTable::CStateTable(bool bus) : m_bus(bus)
{
    std::memset(m_chars, 5, sizeof m_chars);
    auto set = [this](char c, int shape) {
        m_chars[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(shape);
    };
    if (bus) {
        for (char c : {'0', '1', 'L', 'H', '-'})
            set(c, 6);
    } else {
        set('1', 0);
        set('H', 0);
        set('0', 1);
        set('L', 1);
        set('-', 19);
    }
    set('W', 4);
    set('Z', 2);
    set('X', 4);
    set('U', 8);
    set('N', 3);
    set('v', 6);
    set('i', 8);
    set('#', 7);
    set('!', 9);
    set('$', 15);
    set('(', 13);
}

int CStateTable::GetStateWave(unsigned code) const
{
    if (code < 128)
        return m_chars[code];
    if (isGeneratorCode(code))
        return 11;
    if (isValueCode(code))
        return 6;
    return 5;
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

} // namespace NSim
