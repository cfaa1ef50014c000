#pragma once
// The texts of "plovix --help", of a usage error and of "plovix --version".
#include <string>

// The synopsis alone, for a usage error. program is the executable's path as the user called it.
std::string UsageSynopsis(const std::string& program);

// The synopsis and what each form does; folder is the program folder.
std::string UsageText(const std::string& program, const std::string& folder);

std::string VersionText();
