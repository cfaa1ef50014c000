#include "platform/codepage/system_text.h"

#include "platform/codepage/codepage.h"

namespace platform {

namespace {
constexpr int DefaultCharset = 1; // the locale's code page

// Never destroyed: the look written when the display is lost is written from an exit handler,
// which may run after the destructors of statics made later than its registration.
const CodePage& systemCodePage() {
    static const CodePage* const codePage = new CodePage(DefaultCharset);
    return *codePage;
}
} // namespace

QString SystemText(std::string_view bytes) {
    return systemCodePage().ToUnicode(bytes);
}

std::string SystemBytes(const QString& text) {
    return systemCodePage().FromUnicode(text);
}

} // namespace platform
