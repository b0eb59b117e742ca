// Name, token and text helpers of the data library.
#pragma once

#include "nsim/util/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace NSim {

// Largest bus the name helpers expand into member bits; wider ranges are
// refused rather than building millions of names.
inline constexpr long kMaxMemberBits = 1L << 20;

// ASCII case folding for names and keywords (locale-independent).
char toLowerAscii(char c);
std::string toLowerAscii(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);

// When buffer ends in a range open+"msb:lsb"+close or open+"n"+close (open
// '<' closes with '>', '[' with ']', '(' with ')'), stores the indices (n
// gives msb = lsb = n), cuts the range off buffer (and blanks before it) and
// returns 1. Otherwise 0 and buffer is unchanged. Indices may be negative.
int parseBus(std::string& buffer, long& msb, long& lsb, char open = '<');

// Appends the bit names of a bus name to list, in range order: "a<3:0>" gives
// a<3> a<2> a<1> a<0>; a name without a range gives itself. Returns the number
// added, 0 for an empty name or a range wider than kMaxMemberBits.
int getMemberBits(std::string_view name, std::vector<std::string>& list);

// A signal name the user may give: hierarchy parts of letters, digits, '_'
// and '$' (each starting with a letter or '_'), joined by '/' or '.', an
// optional leading '/', and an optional bus range "<msb:lsb>" or bit "<n>".
int isValidSignalName(std::string_view name);

// mode 0: every c removed; 1: leading c removed; 2: trailing; 3: both ends.
std::string stripString(std::string_view text, char c = ' ', int mode = 0);

// Name without its hierarchy scope: "/top/cpu/data<7:0>" -> "data<7:0>".
// '/' and '.' outside a range count as scope delimiters.
std::string stripScope(std::string_view name);

// Next sep-separated token of text from position (advanced past it). With
// sep ' ' tabs and line ends separate too. A double-quoted part belongs to
// its token whole, blanks included, quotes kept ("a b" stays one token), so
// quoted names and expressions survive. Returns 0 when no token is left.
int sdsGetToken(std::string_view text, std::string& token, short& position, char sep = ' ');
int sdsGetToken(std::string_view text, std::string& token, int& position, char sep = ' ');

// A text as one field of a record: in double quotes, with \\, \", \n, \r
// and \t escapes, so any name or label reads back whole.
std::string quoteField(std::string_view text);
// The inverse of quoteField for a field that starts with a double quote:
// the text up to the closing quote, unescaped (a backslash before any other
// character stays, so older files with plain backslashes read the same).
// *end, when given, receives the position after the closing quote. False
// when the field does not start with a quote or has no closing one.
bool unquoteField(std::string_view field, std::string& text, std::size_t* end = nullptr);
// sdsGetToken on blanks that also keeps escaped quotes inside a quoted part.
int sdsGetQuotedToken(std::string_view text, std::string& token, int& position);
// Members of a list "(a,b)" or "(\"a,b\",\"c\")": quoted members as
// unquoteField gives them, bare ones split at commas and blanks.
std::vector<std::string> splitQuotedList(std::string_view list);

// Appends every token of text to list; returns the number appended.
int getTokenList(std::string_view text, std::vector<std::string>& list, char sep = ' ');

// The valid ('v') and invalid ('i') state strings are texts made only of that
// letter (any case), one per bit: "v", "iiii".
int isStateString(std::string_view text, char state);
// No value at all: empty, or only 'N' characters (one per bit / member).
int isNullStateString(std::string_view text);

// Wildcard match, ignoring case: '*' any run, '?' any one character. An empty
// filter matches every name.
int compareFilter(std::string_view filter, std::string_view name);

// Makes a multi-line text fit one quoted record field: line breaks (\r\n, \n,
// \r) become the two characters \n, and '\' and '"' are escaped as \\ and \".
std::string convertHardToSoftNewLine(std::string_view text);
// The inverse; an unknown escape keeps its character.
std::string convertSoftToHardNewLine(std::string_view text);

// "Binary", "Octal", "Hex", "Decimal", "Ascii"; "Binary" for an invalid radix.
const char* sdsRadixToString(int radix);
// Any case; also the radix words and "hexadecimal". 0 when unknown (radix untouched).
int sdsStringToRadix(std::string_view text, ERadix& radix);
int sdsStringToRadix(std::string_view text, int& radix);

// "Input", "Output", "Bidir"; "Input" for an invalid direction.
const char* sdsDirectionToString(int direction);
// Any case; also "in", "out", "inout", "bidirectional". 0 when unknown.
int sdsStringToDirection(std::string_view text, ESignalDirect& direction);
int sdsStringToDirection(std::string_view text, int& direction);

} // namespace NSim
