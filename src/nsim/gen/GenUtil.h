// Bit-string and text helpers shared by the generators, the expression
// engine and the Tcl runner. Bit strings are MSB first, lower case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace NSim::GenUtil {

// Two's complement of v in width bits (sign-extended above 128 bits).
void intToBits(__int128 v, std::uint32_t width, std::string& out);
// Digits of text in radix ("bin", "oct", "dec", "hex"; others read as dec)
// into width bits. Digits x and z (any case) are allowed in bin/oct/hex and
// stand for every bit of the digit; a lone "X" or "Z" fills the whole width.
// A longer value loses its upper bits, a shorter one is zero-extended.
// False when text holds a character the radix does not allow.
bool radixTextToBits(std::string_view text, std::string_view radix, std::uint32_t width, std::string& out);
// Fits a bit string to width: keeps the low bits, zero-extends.
void fitWidth(std::string& bits, std::uint32_t width);

// Width of a signal named name: a trailing <m:l> or [m:l] gives |m-l|+1, a
// trailing <i> or [i] one bit, anything else one bit.
std::uint32_t widthOfName(std::string_view name);
// Width of a member list: the sum over its blank-separated names (1 when empty).
std::uint32_t widthOfList(std::string_view list);

std::vector<std::string> splitBlanks(std::string_view text);
// Every blank-separated integer of text; other tokens are skipped.
std::vector<long> parseLongList(std::string_view text);
bool parseLong(std::string_view text, long& out);
bool parseU64(std::string_view text, std::uint64_t& out);

// Text form of a string value: "..." with \\ \" \n \r \t and \xHH escapes.
std::string quote(std::string_view s);
// Reads a quoted value starting at pos (which points at the opening quote);
// advances pos past the closing quote. False when malformed.
bool unquote(std::string_view line, std::size_t& pos, std::string& out);
// A parameter value that is one quoted text and nothing else.
bool unquoteWhole(std::string_view text, std::string& out);

} // namespace NSim::GenUtil
