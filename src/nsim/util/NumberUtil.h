// Number texts in the radixes the editor shows and types.
//
// Radix words are "bin", "oct", "dec", "hex" (any case; "ascii" and the
// full names "binary", "octal", "decimal", "hexadecimal" are accepted too).
// An unknown word is read as "dec".
#pragma once

#include "nsim/util/Types.h"

#include <string>
#include <string_view>

namespace NSim {

// ERadix of a radix word, or -1 when the word is unknown.
int radixWordToRadix(std::string_view word);
// "bin", "oct", "hex", "dec" or "ascii"; "dec" for an invalid radix.
const char* radixToWord(int radix);

// Value of text in radix. Leading/trailing blanks and a leading '-' are
// allowed; reading stops at the first character the radix does not allow.
// Binary, octal and hex wrap modulo 2^64 (so "FFFFFFFFFFFFFFFF" is -1);
// decimal saturates at the limits of long. Empty text is 0.
long vecGetNumber(std::string_view text, std::string_view radix);

// Text of value in radix; hex digits upper case. isSigned: a negative value
// is written as '-' and its magnitude; otherwise it is taken as unsigned
// (two's complement at width bits). width > 0 masks to width bits and pads
// with leading zeros to the digits width bits need; 0 means neither.
std::string vecGetStringNumber(long value, std::string_view radix, int width, int isSigned);

// text with every character radix does not allow removed. Blanks are kept
// (lists of numbers are filtered whole and split later); a '-' is kept only
// when isSigned and it starts a number. changed is set to 1 when anything
// was removed, else 0.
std::string vecValidateNumber(std::string_view text, std::string_view radix, int& changed, int isSigned);

// Typed text in radix (ERadix) -> binary string of exactly width bits, most
// significant first. Binary accepts 0 1 x z u w l h - (kept lower case) and
// is extended on the left like VCD values (x, z and u extend themselves,
// everything else with 0); octal and hex digits may be x or z for the whole
// digit; decimal may be negative (two's complement); ASCII is 8 bits a
// character. Returns 0 (binary untouched) when the text is empty, has a
// character the radix does not allow, or the value does not fit.
int qvNumToBinary(std::string& binary, std::string_view text, int width, int radix);

// Bit string (0 1 x z ..., most significant first) -> text in radix.
// Octal/hex digits with an unknown bit show 'X' ('Z' when all of the digit's
// bits are z); decimal of a value with any unknown bit is "X" ("Z" when all
// bits are z); ASCII shows '.' for unprintable bytes. isSigned reads the bits
// as two's complement for decimal. Any width is handled.
std::string qvBinaryToNum(std::string_view bits, int radix, int isSigned);

// Nonzero when text (blanks around it allowed) is one whole decimal number
// that fits a long; value then holds it. value may be null.
int strtolong(std::string_view text, long* value);
std::string longtostr(long value);

// Real numbers in files and typed fields are always written and read with a
// '.', whatever locale the process runs in (the C runtime's printf and
// scanf follow LC_NUMERIC, which a GUI toolkit sets from the environment).
// formatReal: "%.*g" (general) or "%.*f" (fixed) of v in the C locale.
std::string formatReal(double v, int precision, bool fixed = false);
// Reads a real as "%lf" would in the C locale: blanks and a '+' or '-'
// before it, decimal or exponent form, "inf", "nan"; out of range gives
// +-inf or 0 as strtod does. *used, when given, receives the characters
// taken (blanks included). False when no number starts the text.
bool parseReal(std::string_view text, double& value, std::size_t* used = nullptr);

} // namespace NSim
