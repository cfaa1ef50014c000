/*
 * Converts between text and signed 32-bit numbers, accepting decimal or, after "$", hexadecimal
 * digits. ParseWholeNumber moves one index over spaces, sign and digits, and sets value only on
 * success, so a refused text leaves the caller's number unchanged.
 */
#include "platform/core/whole_number.h"

#include "platform/core/decimal_digit.h"
#include "platform/core/hex_digit.h"

namespace platform {

bool ParseWholeNumber(std::string_view text, std::int32_t& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i < text.size() && text[i] == '$') {
        ++i;
        if (i == text.size()) return false;
        std::uint32_t bits = 0;
        for (; i < text.size(); ++i) {
            const int d = HexDigitValue(text[i], HexLetters::EitherCase);
            // Leading zeros are fine; a digit that would push bits out is an overflow.
            if (d < 0 || bits > 0x0FFFFFFFu) return false;
            bits = bits << 4 | static_cast<std::uint32_t>(d);
        }
        // Unsigned negation wraps around: "-$1" gives the bits FFFFFFFF, which are stored as -1.
        if (negative) bits = 0u - bits;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    if (i == text.size()) return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDecimalDigit(text[i])) return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stopping here keeps long input from overflowing the 64-bit sum. The limit is one above
        // INT32_MAX so that -2147483648 passes; the same digits without a minus are refused below.
        if (magnitude > 2147483648LL) return false;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX) return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

std::string FormatWholeNumber(std::int32_t value) {
    return std::to_string(value);
}

} // namespace platform
