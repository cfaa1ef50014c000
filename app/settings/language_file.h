#pragma once
// "Plovix.lng" in the window's program folder: one section of texts per language, and the
// section "[Language]" whose key "Actual" names the language in use. Never fails.
#include <string>
#include <string_view>
#include <vector>

std::string LanguageFilePath(const std::string& folder);

// The entries of the language submenu, from the file's raw lines in order: every line that
// starts with "[", except one that is exactly "[Language]", without its first and last character.
std::vector<std::string> LanguageEntries(std::string_view text);
