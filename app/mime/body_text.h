#pragma once
// What the message pane shows of a MIME message: the text of its body, then one line for each
// attachment with its name, type and size (its content is never shown). Never fails on any
// bytes: a message in which GMime finds nothing to parse gives std::nullopt, for the caller to
// show it as plain text.
#include <optional>
#include <string>
#include <string_view>

namespace mime {

// Whether the bytes given are the whole message or only its first part.
enum class MessageEnd { Whole, CutShort };

// message: the header block, an empty line and the body, lines ending in CR LF or LF. The body is
// the first text/plain part that is no attachment (in a multipart/related only its root counts),
// or else the first such text/html part as text. Its transfer encoding and charset are decoded;
// text whose charset is missing, unknown or plain ASCII is read as UTF-8 when it is UTF-8 and in
// fallbackCharset (an ICU converter name) otherwise. The result is UTF-8, every line followed by
// CR LF, at most ShownCharacterLimit characters and a last line saying the rest is left out (also
// when end is CutShort).
std::optional<std::string> DisplayableBodyText(std::string_view message, const std::string& fallbackCharset,
                                               MessageEnd end);

} // namespace mime
