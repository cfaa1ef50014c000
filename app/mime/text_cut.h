#pragma once
// The bound on what the message pane shows of a decoded body. Never fails.
#include <cstddef>
#include <string>
#include <string_view>

namespace mime {

// The most characters of decoded text that the message pane shows; a line break counts as one.
inline constexpr std::size_t ShownCharacterLimit = 30000;

// The last line shown after a cut text.
inline constexpr std::string_view RestLeftOut = "[The rest of this message is left out.]";

// text: UTF-8 with "\n" line ends. Up to limit characters it comes back as it is; a longer one
// comes back as its first limit characters (never half a character), then a line end and
// RestLeftOut.
std::string CutText(std::string_view text, std::size_t limit = ShownCharacterLimit);

} // namespace mime
