#pragma once
// Records the language in use: the key "Actual" of the section "[Language]" of "Plovix.lng",
// written into the file as it stands, every other byte kept.
#include <string>
#include <string_view>

// The text with "Actual" set to name: an existing value is replaced after its "=", the key's
// spelling and all before the "=" kept; a missing key goes right after the last non-empty line of
// the section; a missing section goes at the end, after an empty line unless the text ends with
// one. A last line without a line end gets CR LF before anything is added. Never fails.
std::string WithActualLanguage(std::string_view text, std::string_view name);

// Writes name into the file at path, atomically where its folder allows, and returns the file's
// new text. Raises InOutError "Unable to write to <path>" when the file cannot be read or written.
std::string RecordLanguage(const std::string& path, std::string_view name);
