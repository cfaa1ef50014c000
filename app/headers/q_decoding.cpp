#include "app/headers/q_decoding.h"

#include "platform/core/hex_digit.h"

#include <algorithm>

namespace headers {

void AppendQDecoded(std::string_view text, std::string& out) {
    const std::size_t start = out.size();
    out.append(text);

    // Replacing each escape in place would cost a shift of the whole tail per escape. Instead
    // the decoded part is out[start, kept) followed by out[next, end): the escapes between them
    // are gone, and a byte just made is stored at out[next] so the next search meets it first.
    std::size_t kept = start;
    std::size_t next = start;
    for (;;) {
        const std::size_t equals = out.find('=', next);
        if (equals == std::string::npos || out.size() - equals - 1 < 3) break;
        const int high = HexDigitValue(out[equals + 1], HexLetters::UpperCaseOnly);
        const int low = HexDigitValue(out[equals + 2], HexLetters::UpperCaseOnly);
        if (high < 0 || low < 0) break;
        std::copy(out.data() + next, out.data() + equals, out.data() + kept);
        kept += equals - next;
        out[equals + 2] = static_cast<char>(high * 16 + low);
        next = equals + 2;
    }
    std::copy(out.data() + next, out.data() + out.size(), out.data() + kept);
    out.resize(kept + (out.size() - next));

    if (const std::size_t close = out.find("?=", start); close != std::string::npos) out.erase(close, 2);
}

} // namespace headers
