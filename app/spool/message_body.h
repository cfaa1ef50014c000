#pragma once
// What the message pane shows of a spool message file: the lines after the first empty line that
// follows the icon line, or one line saying that the file is too large.
// Raises InOutError when the file exists but cannot be examined or read.
#include "platform/text_reader.h"

#include <cstdint>
#include <string>

// The largest message file, in bytes of the whole file, whose body is shown.
constexpr std::int64_t LargestShownMessageFile = 30000;

// The one line shown instead of the body of a larger file.
inline constexpr const char* TooLargeToDisplay = "File is too large to display.";

// Drops the icon line and the lines up to and including the first empty one; the lines left, each
// followed by CR LF. A message without that empty line gives nothing.
std::string ReadMessageBody(platform::TextReader& message);

// The text to show for spool message n of folder, each line followed by CR LF: empty when its
// file does not exist. Read it only while holding the spool lock.
std::string SpooledMessageBody(const std::string& folder, std::int32_t n);
