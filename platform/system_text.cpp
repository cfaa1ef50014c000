#include "platform/system_text.h"

#include "platform/codepage.h"

namespace platform {

namespace {
constexpr int DefaultCharset = 1; // the locale's code page
}

QString SystemText(std::string_view bytes) {
    static const CodePage systemCodePage(DefaultCharset);
    return systemCodePage.ToUnicode(bytes);
}

} // namespace platform
