/*
 * Defines the integer and text aliases the other files share, with helpers that split, join and
 * scale integers.
 */
#pragma once
// Basic scalar types of the framework vocabulary the editor is written in.
#include <cstdint>
#include <string>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPCTSTR = const char*;
using LPTSTR = char*;
using LPCSTR = const char*;
using LPSTR = char*;
using TCHAR = char;
using CString = std::string;
using LPINT = int*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// For 0x00140032 the low word is 50 and the high word 20; MAKELONG(50, 20) joins them again.
constexpr WORD LOWORD(DWORD v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(WORD v)
{
    return static_cast<BYTE>(v & 0xFF);
}
constexpr BYTE HIBYTE(WORD v)
{
    return static_cast<BYTE>((v >> 8) & 0xFF);
}
constexpr DWORD MAKELONG(WORD lo, WORD hi)
{
    // The high word is widened before the shift, as a promoted signed int could overflow.
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi)
{
    return static_cast<WORD>(lo | (hi << 8));
}

// Integer multiply-divide with rounding, as the editor's page arithmetic uses it.
inline int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product is formed in 64 bits so that it can't overflow before the division.
    long long p = static_cast<long long>(number) * numerator;
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    // Halves round away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
    return static_cast<int>((p + (p >= 0 ? half : -half)) / denominator);
}
