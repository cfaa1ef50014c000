#pragma once
// What the new-mail list shows of a spool message file: its icon number and the decoded From,
// Subject and To values of its header block.
// Fails only where the icon line's first word is no whole number: InOutError 106, as readInteger.
#include "platform/core/text_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What is kept of a From, Subject or To value before it is decoded. The decoder rebuilds the rest
// of the value for every word, so its cost grows with the square of the length; cutting the value
// bounds that cost, while reading stays linear. A row shows far less than this, and shows the
// decoding of the value cut here, the same as the decoder gives for that cut value.
inline constexpr std::size_t HeaderValueLimit = std::size_t{16} * 1024;

struct MessageHeaders {
    std::int32_t iconNumber = 0;
    std::string from;
    std::string subject;
    std::string to;
};

// Reads, from the start of a spool message file, the icon number (the rest of its line skipped),
// then the lines up to the first empty one or the end of the text. Only lines that begin with
// "From: ", "Subject: " or "To: " exactly count, each value untrimmed, a later line of a kind
// replacing an earlier one; continuation lines count for nothing. The values come back decoded,
// each cut at HeaderValueLimit bytes first.
MessageHeaders ReadMessageHeaders(platform::TextReader& message);

// A reading of the headers from the start of a spool message file, such as ReadMessageHeaders.
using HeaderScan = std::function<MessageHeaders(platform::TextReader& message)>;

// The headers of spool message n of folder as scan reads them, or nothing when its file does not
// exist. Reads the file only as far as scan does. Read it only while holding the spool lock.
// Raises InOutError when the file cannot be read or is no regular file.
std::optional<MessageHeaders> ReadSpooledMessageHeaders(const std::string& folder, std::int32_t n,
                                                        const HeaderScan& scan = ReadMessageHeaders);
