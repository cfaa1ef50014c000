#pragma once
// The characters that reorder text around them: embeddings, overrides, isolates and the marks.
// A text shown where mail chose its characters keeps them out, so that what it shows reads in
// the order stored ("Invoice" U+202E "gpj.exe" never reads "Invoice exe.jpg").

namespace mime {

constexpr bool IsBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

} // namespace mime
