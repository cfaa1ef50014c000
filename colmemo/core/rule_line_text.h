#pragma once
// Small text helpers shared by the rule lines and the keyword scan.
#include "platform/core/ascii_case.h"

#include <string>
#include <string_view>

// True when the text holds only characters with codes up to 32 (or nothing).
inline bool IsBlankText(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

inline void UpperCaseAsciiLetters(std::string& text) {
    for (char& c : text)
        c = UpperCaseAsciiLetter(c);
}
