#pragma once
// Captions, face names and other texts of the system's own are 8-bit text in the system code
// page (the locale's); this is where they become the toolkit's text. Never fails: undefined
// bytes survive as the code page module escapes them.
#include <QString>

#include <string>
#include <string_view>

namespace platform {

QString SystemText(std::string_view bytes);

// The text back in the system code page, as the settings file keeps a face name.
std::string SystemBytes(const QString& text);

} // namespace platform
