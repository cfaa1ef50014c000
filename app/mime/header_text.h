#pragma once
// Header values of real mail as Unicode text: RFC 2047 encoded words in any charset, with GMime's
// workarounds for the broken ones that mail carries (underscores, lower-case hex, words inside
// quotes or glued to text), and bytes that were never encoded. Never fails: what cannot be
// decoded stays as it stands.
#include <string>
#include <string_view>

namespace mime {

enum class HeaderKind {
    // From, To: a list of addresses, shown as "Name <address>, ..." with names decoded.
    Addresses,
    // Subject and other free text.
    Text,
};

// value: the header's value after its name and colon, folded lines already joined. Bytes that
// were never encoded are read as UTF-8 when they are UTF-8, otherwise in fallbackCharset (an ICU
// converter name). The result is UTF-8 without line breaks.
std::string DecodeHeaderText(std::string_view value, HeaderKind kind, const std::string& fallbackCharset);

} // namespace mime
