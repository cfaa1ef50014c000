/*
 * Splits text into two views, decodes the first straight into out and copies the second behind it.
 */
#include "app/headers/b_decoding.h"

#include "app/headers/base64_alphabet.h"

namespace headers {

void AppendBDecoded(std::string_view text, std::string& out) {
    std::string_view data;
    std::string_view after = text;
    if (const std::size_t close = text.find("?="); close != std::string_view::npos) {
        data = text.substr(0, close);
        after = text.substr(close + 2);
    }

    for (std::size_t group = 0; group + 4 <= data.size(); group += 4) {
        const int s1 = Base64Value(data[group]);
        const int s2 = Base64Value(data[group + 1]);
        const int s3 = Base64Value(data[group + 2]);
        const int s4 = Base64Value(data[group + 3]);
        // "TWFu" has the values 19, 22, 5, 46, so the first byte is 19 * 4 + 1 = 77, "M". In
        // "TQ==" the padding is -1, so that byte comes alone.
        if (s1 >= 0 && s2 >= 0) out += static_cast<char>(s1 * 4 + (s2 & 0x30) / 16);
        if (s2 >= 0 && s3 >= 0) out += static_cast<char>((s2 & 0x0F) * 16 + (s3 & 0x3C) / 4);
        if (s3 >= 0 && s4 >= 0) out += static_cast<char>((s3 & 0x03) * 64 + s4);
    }
    out.append(after);
}

} // namespace headers
