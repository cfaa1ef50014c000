#include "app/settings/language_file.h"

#include "app/settings/text_lines.h"

std::string LanguageFilePath(const std::string& folder) {
    return folder + "/Plovix.lng";
}

std::vector<std::string> LanguageEntries(std::string_view text) {
    std::vector<std::string> entries;
    // Ctrl-Z ends a text file as its end does.
    text = text.substr(0, text.find('\x1a'));
    for (size_t pos = 0; pos < text.size();) {
        const TextLine line = NextLine(text, pos);
        // Compared as it stands: "[language]" or "[Language] " make entries of their own.
        if (line.text.empty() || line.text.front() != '[' || line.text == "[Language]") continue;
        // Whatever the last character is: "[Deutsch] " gives "Deutsch]".
        entries.emplace_back(line.text.size() < 2 ? std::string_view()
                                                  : line.text.substr(1, line.text.size() - 2));
    }
    return entries;
}
