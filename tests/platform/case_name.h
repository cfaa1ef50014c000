#pragma once
// Test names for table rows, made from the row's "catches" text: "a plus sign" -> "APlusSign".
#include <cctype>
#include <string>

inline std::string CaseName(const char* catches) {
    std::string name;
    bool upper = true;
    for (const char* c = catches; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}
