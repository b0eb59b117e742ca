// The 16-bit state code of a signal event and the few codes the editor tests.
//
// A state code is a view of an event, not its value: single-bit characters
// have their own codes, 1000..19999 names a generator of the group's set, and
// 20000..65535 marks an event that carries a stored value text (a bus value,
// an enumerated name). The text is always kept with the event, so a signal
// may hold any number of distinct values.
#pragma once

#include <cstdint>

#include "nsim/gen/GenEvent.h"
#include "nsim/store/ChangeStore.h"

namespace NSim {

using StateCode = std::uint16_t;

namespace State {
inline constexpr StateCode NoValue = 'N'; // before the first event, inside a gap
inline constexpr StateCode Zero = '0';
inline constexpr StateCode One = '1';
inline constexpr StateCode HighZ = 'Z';
inline constexpr StateCode Unknown = 'X';
inline constexpr StateCode Uninit = 'U';
inline constexpr StateCode WeakUnknown = 'W';
inline constexpr StateCode WeakLow = 'L';
inline constexpr StateCode WeakHigh = 'H';
inline constexpr StateCode DontCare = '-';
inline constexpr StateCode Valid = 'v';
inline constexpr StateCode Invalid = 'i';
inline constexpr StateCode Label = '#';
inline constexpr StateCode Merged = '!';   // the painter's own merged run
inline constexpr StateCode Mismatch = '$'; // comparison marks
inline constexpr StateCode Unstable = '(';
inline constexpr StateCode ValueFirst = 20000;
} // namespace State

inline constexpr bool isValueCode(unsigned code)
{
    return code >= State::ValueFirst && code <= 0xFFFF;
}
inline constexpr bool isGeneratorCode(unsigned code)
{
    return isGeneratorId(static_cast<long>(code));
}

// Code of one value character (either case) of the store alphabet; 0 when
// the character is none of 0 1 x z u w l h -.
StateCode stateOfChar(char c);
// Lower-case store character of a single-bit code; 0 for codes without one
// ('v', 'i', 'N', generator and value codes).
char charOfState(StateCode code);

} // namespace NSim
