#include "platform/codepage/codepage.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

namespace platform {

std::string LocaleCodePageName() {
    // A locale of its own, read from the environment, so that the answer does not depend on
    // whether anyone has called setlocale.
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale) return "UTF-8";
    std::string name = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    if (name.empty() || name == "ANSI_X3.4-1968" || name == "US-ASCII" || name == "ASCII") return "UTF-8";
    return name;
}

} // namespace platform
