#pragma once
// The one ASCII letter-case rule of the system: only "a" to "z" and "A" to "Z" have a case, so the
// bytes of every code page above 127 compare as they are.
#include <string_view>

// "a" to "z" become "A" to "Z"; no other character changes.
constexpr char UpperCaseAsciiLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperCaseAsciiLetter(a[i]) != UpperCaseAsciiLetter(b[i])) return false;
    return true;
}
