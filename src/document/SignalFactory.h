// Small shared pieces of the document layer: making a library signal for a
// set of kind flags and splitting member lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NSim {
class CSignal;
}

namespace NWave {

// Flag 8 an expression signal, flag 32 a set (its member list is the name),
// else a plain signal.
NSim::CSignal* makeSignal(const std::string& name, int kindFlags);
// Fields of a member list, split at blanks and commas.
std::vector<std::string> splitNames(const std::string& text);

} // namespace NWave
