#pragma once
// The texts of "plovix --help" and "plovix --version".
#include <string>

// program is the executable's path as the user called it; folder the program folder.
std::string UsageText(const std::string& program, const std::string& folder);

std::string VersionText();
