// Small shared enums of the data library. Values are stored in files and
// passed as plain ints by the editor, so they are fixed.
#pragma once

namespace NSim {

// Display radix of a signal's values.
enum ERadix : int
{
    eRadixBinary = 0,
    eRadixOctal = 1,
    eRadixHex = 2,
    eRadixDecimal = 3,
    eRadixAscii = 4
};
inline constexpr int kRadixCount = 5;

// Port direction of a signal.
enum ESignalDirect : int
{
    eDirInput = 0,
    eDirOutput = 1,
    eDirBidir = 2
};
using EDirection = ESignalDirect;
inline constexpr int kDirectionCount = 3;

inline constexpr bool isValidRadix(int r)
{
    return r >= 0 && r < kRadixCount;
}
inline constexpr bool isValidDirection(int d)
{
    return d >= 0 && d < kDirectionCount;
}

} // namespace NSim
