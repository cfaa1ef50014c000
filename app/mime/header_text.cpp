#include "app/mime/header_text.h"

#include "app/mime/mime_library.h"
#include "app/mime/utf8_text.h"

#include <gmime/gmime.h>

#include <memory>

namespace mime {

namespace {

struct GFree {
    void operator()(char* text) const { g_free(text); }
};
using GText = std::unique_ptr<char, GFree>;

struct ObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};

std::string taken(GText text) {
    return text ? std::string(text.get()) : std::string();
}

// An encoded word may carry a line break; a row shows one line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// A folded value is one line: its line breaks go, the white space after them stays.
std::string unfolded(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

std::string decodedAddresses(const std::string& utf8) {
    std::unique_ptr<InternetAddressList, ObjectUnref> list(
        internet_address_list_parse(g_mime_parser_options_get_default(), utf8.c_str()));
    if (!list || internet_address_list_length(list.get()) == 0) return {};
    return taken(GText(internet_address_list_to_string(list.get(), nullptr, FALSE)));
}

} // namespace

std::string DecodeHeaderText(std::string_view value, HeaderKind kind, const std::string& fallbackCharset) {
    EnsureMimeLibrary();
    // Encoded words are ASCII, so reading the raw bytes first leaves them as they are.
    const std::string utf8 = unfolded(GuessedToUtf8(value, fallbackCharset));
    if (kind == HeaderKind::Addresses) {
        // Text that holds no address at all ("undisclosed recipients") is shown as text.
        if (std::string addresses = decodedAddresses(utf8); !addresses.empty()) return oneLine(addresses);
    }
    std::string text =
        taken(GText(g_mime_utils_header_decode_text(g_mime_parser_options_get_default(), utf8.c_str())));
    // GMime keeps the folding white space that starts the value; the row starts with the text.
    const std::size_t start = text.find_first_not_of(" \t");
    return oneLine(start == std::string::npos ? std::string() : text.substr(start));
}

} // namespace mime
