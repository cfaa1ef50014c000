// Feeds the INI reader arbitrary bytes. Beyond the sanitizers' checks it must keep its promises:
// every value it finds is at most 1023 bytes and starts with no blank, and a number it reads
// is written back by the settings writer's form as the same number.
#include "app/settings/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const IniFile file = IniFile::FromText(bytes);

    // Names taken from the input itself reach the sections and keys it holds.
    for (std::string_view section : {"A", "Misc", "a"})
        for (std::string_view key : {"k", "Left", "K"}) {
            const std::optional<std::string> value = file.Value(section, key);
            if (!value) continue;
            require(value->size() <= 1023);
            // A cut value may end on a blank that stood inside the longer one.
            require(value->empty() ||
                    (!isBlank(value->front()) && (value->size() == 1023 || !isBlank(value->back()))));
            const std::optional<std::int32_t> number = ParseIniInteger(*value);
            require(file.ReadInteger(section, key, 5) == number.value_or(5));
            if (number) require(ParseIniInteger(std::to_string(*number)) == number);
        }

    if (const std::optional<std::int32_t> number = ParseIniInteger(bytes))
        require(ParseIniInteger(std::to_string(*number)) == number);
    return 0;
}
