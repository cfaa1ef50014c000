#pragma once
// Decodes the MIME encoded words of mail header values into 8-bit text, one word per call. The
// bytes are not converted between character sets: they are shown in the font's character set.
// Never fails: malformed input gives a defined result, at worst the value unchanged.
#include <string>
#include <string_view>

struct DecodedHeaderWord {
    std::string text;
    // Set when a Q or B word was decoded; when clear, text is the value unchanged.
    bool changed = false;
};

// Decodes the leftmost encoded word whose character-set name begins with 8859, ISO, UNKNOWN or
// WIND (any letter case); other words, such as =?UTF-8?, are not recognised. The text before the
// word stays; how the text after it is treated is told in q_decoding.h and b_decoding.h.
DecodedHeaderWord DecodeHeaderWord(std::string_view value);

// Decodes word after word until DecodeHeaderWord changes nothing. The space between two words
// stays, and a word's decoded text that holds a word itself is decoded in its turn.
std::string DecodeHeaderValue(std::string_view value);
