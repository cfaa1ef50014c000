#pragma once
// What the message pane shows of a spool message file: the lines after the first empty line that
// follows the icon line, or one line saying that the file is too large.
// Raises InOutError when the file exists but cannot be examined or read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The largest message file, in bytes of the whole file, whose body is shown.
constexpr std::int64_t LargestShownMessageFile = 30000;

// The one line shown instead of the body of a larger file.
inline constexpr const char* TooLargeToDisplay = "File is too large to display.";

// The text to show for spool message n of folder: the icon line and the lines up to and including
// the first empty one dropped, each line left followed by CR LF (a message without that empty line
// gives nothing); empty when its file does not exist. Read it only while holding the spool lock.
std::string SpooledMessageBody(const std::string& folder, std::int32_t n);

// The most bytes of a message file that are read for MIME reading, so that a huge message costs
// no more memory and time than this.
inline constexpr std::size_t MimeReadLimit = std::size_t{1} << 20;

// The message of a spool file as mail, its icon line dropped.
struct SpooledMessage {
    std::string bytes;
    // False when the file held more than MimeReadLimit bytes: bytes are only its head.
    bool whole = true;
};

// Spool message n of folder read as mail from its first MimeReadLimit bytes, or nothing when its
// file does not exist. Read it only while holding the spool lock.
std::optional<SpooledMessage> ReadSpooledMessage(const std::string& folder, std::int32_t n);

// The lines of mail (as ReadSpooledMessage gives it) after its first empty line, each followed by
// CR LF, as SpooledMessageBody gives them of a spool file, except that LF and CR LF end lines as
// much as CR does: mail keeps the line ends it came with.
std::string MailBodyLines(std::string mail);
