/*
 * Turns bytes into UTF-8 with ICU converters that are opened for one call and closed when it
 * returns, so calls share no state. A guess tries the bytes as UTF-8 first, then in the fallback
 * charset, then as windows-1252. Well-formed UTF-8 is copied without a conversion.
 */
#include "app/mime/utf8_text.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <cstring>
#include <memory>

namespace mime {

namespace {

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

Converter openConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

// ICU's substitution of a malformed sequence is U+FFFD on the way to UTF-8.
std::string convert(UConverter& from, UConverter& to, std::string_view bytes) {
    // Room for three bytes out per byte in: the euro sign, 0x80 in windows-1252, becomes E2 82 AC.
    // If that is too little, the buffer doubles and the conversion restarts from the first byte.
    std::string out(bytes.size() * 3 + 16, '\0');
    while (true) {
        char* target = out.data();
        const char* source = bytes.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(&from);
        ucnv_reset(&to);
        ucnv_convertEx(&to, &from, &target, out.data() + out.size(), &source, bytes.data() + bytes.size(),
                       nullptr, nullptr, nullptr, nullptr, true, true, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        // target stands just past the last byte written; a failure other than overflow gives an
        // empty string, not a partial one.
        out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(target - out.data()) : 0);
        return out;
    }
}

} // namespace

bool IsUtf8(std::string_view bytes) {
    const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::int32_t i = 0;
    while (i < length) {
        // Runs of ASCII, most of any mail, are passed over eight bytes at a time.
        if (i + 8 <= length) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, text + i, 8);
            // ASCII bytes have a clear top bit, so any bit left by the mask sends this position to
            // the slower steps below.
            if ((eight & 0x8080808080808080U) == 0) {
                i += 8;
                continue;
            }
        }
        if (text[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c = 0;
        // Moves i past the whole sequence; c turns negative when it is ill-formed or cut off at
        // length.
        U8_NEXT(text, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::optional<std::string> CharsetToUtf8(std::string_view bytes, const std::string& charset) {
    Converter from = openConverter(charset.c_str());
    if (!from) return std::nullopt;
    // Most mail is UTF-8 already, and well-formed: it stays as it is.
    if (ucnv_getType(from.get()) == UCNV_UTF8 && IsUtf8(bytes)) return std::string(bytes);
    Converter to = openConverter("UTF-8");
    if (!to) return std::nullopt;
    return convert(*from, *to, bytes);
}

std::string GuessedToUtf8(std::string_view bytes, const std::string& fallbackCharset) {
    if (IsUtf8(bytes)) return std::string(bytes);
    if (std::optional<std::string> text = CharsetToUtf8(bytes, fallbackCharset)) return *text;
    return CharsetToUtf8(bytes, "windows-1252").value_or(std::string());
}

} // namespace mime
