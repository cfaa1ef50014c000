#pragma once
// The one hexadecimal-digit rule of the system. Never fails: a byte that is no digit gives -1.
#include "platform/core/decimal_digit.h"

// Which letters count as digits: the Q encoding takes upper case only, so "=e9" stays as it is.
enum class HexLetters { EitherCase, UpperCaseOnly };

// The digit's value, 0 to 15, or -1 when c is no hexadecimal digit.
constexpr int HexDigitValue(char c, HexLetters letters) {
    if (IsDecimalDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (letters == HexLetters::EitherCase && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
