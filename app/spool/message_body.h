#pragma once
// What the message pane shows of a spool message file: the lines after the first empty line that
// follows the icon line, or one line saying that the file is too large.
// Raises InOutError when the file exists but cannot be examined or read.
#include <cstdint>
#include <string>

// The largest message file, in bytes of the whole file, whose body is shown.
constexpr std::int64_t LargestShownMessageFile = 30000;

// The one line shown instead of the body of a larger file.
inline constexpr const char* TooLargeToDisplay = "File is too large to display.";

// The text to show for spool message n of folder: the icon line and the lines up to and including
// the first empty one dropped, each line left followed by CR LF (a message without that empty line
// gives nothing); empty when its file does not exist. Read it only while holding the spool lock.
std::string SpooledMessageBody(const std::string& folder, std::int32_t n);
