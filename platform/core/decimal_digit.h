#pragma once
// The one decimal-digit rule of the system: "0" to "9" only, whatever the locale. Never fails.
#include <string_view>

constexpr bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// True when text is one or more decimal digits and nothing else.
constexpr bool IsDecimalDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!IsDecimalDigit(c)) return false;
    return true;
}
