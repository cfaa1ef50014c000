#pragma once
// The language of the toolkit's own texts: the buttons and labels of the color and font pickers
// and of message boxes, from the translations that the system installed for the toolkit. Never
// fails: a language without a translation leaves the toolkit's own English.
#include <string>

namespace platform {

// locale names a language as "de", "pt_BR" or "ru_RU"; empty stands for the system's language.
void SetToolkitLanguage(const std::string& locale);

} // namespace platform
