#include "app/mime/text_cut.h"

#include <algorithm>

namespace mime {

namespace {

// A UTF-8 continuation byte is no character of its own.
bool startsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

} // namespace

std::string CutText(std::string_view text, std::size_t limit) {
    // No character is shorter than a byte; counted whole first, since most texts are not cut.
    if (text.size() <= limit ||
        static_cast<std::size_t>(std::count_if(text.begin(), text.end(), startsCharacter)) <= limit)
        return std::string(text);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!startsCharacter(text[i])) continue;
        if (characters == limit) {
            std::string cut(text.substr(0, i));
            if (!cut.empty() && cut.back() != '\n') cut += '\n';
            cut += RestLeftOut;
            return cut;
        }
        ++characters;
    }
    return std::string(text);
}

} // namespace mime
