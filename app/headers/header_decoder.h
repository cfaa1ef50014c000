#pragma once
// Decodes the MIME encoded words of mail header values into 8-bit text, one word per call. The
// bytes are not converted between character sets: they are shown in the font's character set.
// Never fails: malformed input goes through the same rules and gives a defined text.
#include <string>
#include <string_view>

struct DecodedHeaderWord {
    std::string text;
    // Set when a Q or B word was decoded; when clear, text is the value unchanged.
    bool changed = false;
};

// Decodes the leftmost encoded word whose character-set name begins with 8859, ISO, UNKNOWN or
// WIND (any letter case); other words, such as =?UTF-8?, are not recognised, and a recognised one
// with a letter other than Q or B stops the decoding. The text before the word stays. Unlike
// RFC 2047: an underscore stays, only upper-case hexadecimal digits are escapes, the Q decoding
// runs on past the word's "?=", and a B word's one to three characters left over are ignored.
DecodedHeaderWord DecodeHeaderWord(std::string_view value);

// Decodes word after word until DecodeHeaderWord changes nothing. The space between two words
// stays, and a word's decoded text that holds a word itself is decoded in its turn. Each word
// rebuilds the rest of the value, so the cost grows with the square of its length: the poll cuts
// values before it decodes them (HeaderValueLimit).
std::string DecodeHeaderValue(std::string_view value);
