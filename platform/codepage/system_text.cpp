#include "platform/codepage/system_text.h"

#include "platform/codepage/codepage.h"

namespace platform {

namespace {
constexpr int DefaultCharset = 1; // the locale's code page

const CodePage& systemCodePage() {
    static const CodePage codePage(DefaultCharset);
    return codePage;
}
} // namespace

QString SystemText(std::string_view bytes) {
    return systemCodePage().ToUnicode(bytes);
}

std::string SystemBytes(const QString& text) {
    return systemCodePage().FromUnicode(text);
}

} // namespace platform
