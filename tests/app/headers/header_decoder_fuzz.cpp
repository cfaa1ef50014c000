// Feeds the decoder arbitrary bytes. Beyond the sanitizers' checks it must end and keep its
// promises: a clear flag leaves the text as it was, each decoded word shortens it, the value is
// decoded word by word, and the in-place Q decoding matches the plain one, escape by escape.
#include "app/headers/header_decoder.h"
#include "app/headers/q_decoding.h"
#include "platform/core/hex_digit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// Q decoding as plainly as it can be said: each escape replaced where it stands, each search for
// "=" from the start of what is left.
std::string qDecodedPlainly(std::string rest) {
    for (;;) {
        const std::size_t equals = rest.find('=');
        if (equals == std::string::npos) break;
        if (rest.size() - equals <= 3) break; // fewer than three characters after the "="
        const int high = HexDigitValue(rest[equals + 1], HexLetters::UpperCaseOnly);
        const int low = HexDigitValue(rest[equals + 2], HexLetters::UpperCaseOnly);
        if (high < 0 || low < 0) break;
        rest.replace(equals, 3, 1, static_cast<char>(high * 16 + low));
    }
    if (const std::size_t close = rest.find("?="); close != std::string::npos) rest.erase(close, 2);
    return rest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);

    std::string text(value);
    for (;;) {
        const DecodedHeaderWord word = DecodeHeaderWord(text);
        if (!word.changed) {
            require(word.text == text);
            break;
        }
        require(word.text.size() + 7 <= text.size());
        text = word.text;
    }
    require(DecodeHeaderValue(value) == text);

    // A "?" in front shows whether the closing "?=" is looked for only in the decoded part.
    std::string decoded = "?";
    headers::AppendQDecoded(value, decoded);
    require(decoded == "?" + qDecodedPlainly(std::string(value)));
    return 0;
}
