// Feeds the record of the language in use arbitrary files and names. The reader must then find
// the name as "Actual" of "[Language]", and every other value it found before must stay as it was.
#include "app/settings/actual_language.h"
#include "app/settings/ini_file.h"
#include "app/settings/language_texts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// A name that the reader gives back as written: one line, no blanks at its ends.
bool readsBackAsWritten(std::string_view name) {
    if (name.find_first_of("\r\n\x1a") != std::string_view::npos) return false;
    return name.empty() ||
           (name.front() != ' ' && name.front() != '\t' && name.back() != ' ' && name.back() != '\t');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t nameLength = std::min<size_t>(data[0] % 16, size - 1);
    const std::string_view name = bytes.substr(1, nameLength);
    const std::string_view text = bytes.substr(1 + nameLength);
    if (!readsBackAsWritten(name)) return 0;

    const std::string written = WithActualLanguage(text, name);
    const IniFile before = IniFile::FromText(text);
    const IniFile after = IniFile::FromText(written);
    require(RecordedLanguage(after) == name);
    for (std::string_view section : {"A", "a", "Language", "English"})
        for (std::string_view key : {"k", "Actual", "K"}) {
            if (section == "Language" && key == "Actual") continue;
            require(before.Value(section, key) == after.Value(section, key));
        }
    // Written again with the same name, nothing changes.
    require(WithActualLanguage(written, name) == written);
    return 0;
}
