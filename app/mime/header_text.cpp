#include "app/mime/header_text.h"

#include "app/mime/glib_owned.h"
#include "app/mime/mime_library.h"
#include "app/mime/utf8_text.h"

#include <gmime/gmime.h>

#include <memory>
#include <string_view>

namespace mime {

namespace {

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

// Whether the list is one of addresses: a group, or a mailbox whose address has a domain.
bool holdsAddresses(InternetAddressList& list) {
    for (int i = 0; i < internet_address_list_length(&list); ++i) {
        InternetAddress* address = internet_address_list_get_address(&list, i);
        if (INTERNET_ADDRESS_IS_GROUP(address)) return true;
        const char* mailbox = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
        if (mailbox && std::string_view(mailbox).find('@') != std::string_view::npos) return true;
    }
    return false;
}

// A name as an address list shows it: in quotes, its quotes and backslashes escaped, where it
// holds a character that would end it.
std::string listedName(std::string_view name) {
    if (name.find_first_of("()<>[]:;@\\,.\"") == std::string_view::npos) return std::string(name);
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

void appendMailbox(InternetAddress& address, std::string& out) {
    const char* name = internet_address_get_name(&address);
    const char* mailbox = INTERNET_ADDRESS_IS_MAILBOX(&address)
                              ? internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(&address))
                              : nullptr;
    if (!name || !*name) {
        out += mailbox ? mailbox : "";
        return;
    }
    out += listedName(name);
    out += " <";
    out += mailbox ? mailbox : "";
    out += '>';
}

// The list as "Name <address>, address, Group: member, ...;" (a group holds mailboxes only).
// Written here rather than by GMime, whose writer turns each domain into its ASCII form first,
// which a row does not need and which costs more than the rest of the reading.
void appendAddresses(InternetAddressList& list, std::string& out) {
    for (int i = 0; i < internet_address_list_length(&list); ++i) {
        InternetAddress* address = internet_address_list_get_address(&list, i);
        if (i > 0) out += ", ";
        if (!INTERNET_ADDRESS_IS_GROUP(address)) {
            appendMailbox(*address, out);
            continue;
        }
        const char* name = internet_address_get_name(address);
        out += name && *name ? listedName(name) : std::string();
        out += ": ";
        if (InternetAddressList* members =
                internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address))) {
            for (int m = 0; m < internet_address_list_length(members); ++m) {
                if (m > 0) out += ", ";
                appendMailbox(*internet_address_list_get_address(members, m), out);
            }
        }
        out += ';';
    }
}

std::string decodedAddresses(const std::string& utf8) {
    Owned<InternetAddressList> list(
        internet_address_list_parse(g_mime_parser_options_get_default(), utf8.c_str()));
    if (!list || !holdsAddresses(*list)) return {};
    std::string out;
    appendAddresses(*list, out);
    return out;
}

} // namespace

std::string DecodeHeaderText(std::string_view value, HeaderKind kind, const std::string& fallbackCharset) {
    EnsureMimeLibrary();
    // Encoded words are ASCII, so reading the raw bytes first leaves them as they are.
    const std::string utf8 = unfolded(GuessedToUtf8(value, fallbackCharset));
    if (kind == HeaderKind::Addresses) {
        // Text that holds no address with a domain (a name alone in an encoded word) is shown
        // as text.
        if (std::string addresses = decodedAddresses(utf8); !addresses.empty()) return oneLine(addresses);
    }
    // Without an encoded word there is nothing to decode: most Subjects go past GMime.
    std::string text = utf8.find("=?") == std::string::npos
                           ? utf8
                           : taken(GText(g_mime_utils_header_decode_text(g_mime_parser_options_get_default(),
                                                                         utf8.c_str())));
    // GMime keeps the folding white space that starts the value; the row starts with the text.
    const std::size_t start = text.find_first_not_of(" \t");
    return oneLine(start == std::string::npos ? std::string() : text.substr(start));
}

} // namespace mime
