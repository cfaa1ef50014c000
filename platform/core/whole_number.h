#pragma once
// Whole numbers as the system's texts write them. Never fails: returns false for anything else.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Signed 32-bit: leading spaces, then an optional "+" or "-", then decimal digits, or "$" and
// hexadecimal digits (up to 32 bits; the top bit makes it negative). The whole text must be the number.
bool ParseWholeNumber(std::string_view text, std::int32_t& value);

// Decimal, "-" only when negative, no leading zeros or blanks.
std::string FormatWholeNumber(std::int32_t value);

} // namespace platform
