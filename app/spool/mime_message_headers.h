#pragma once
// What the new-mail list shows of a spool message file when mail is read as MIME: the icon number
// and the From, Subject and To values decoded by GMime into UTF-8.
// Fails only where the icon line's first word is no whole number: InOutError 106, as readInteger.
#include "app/spool/message_headers.h"
#include "platform/core/text_reader.h"

#include <string>

// Reads, from the start of a spool message file, the icon number (the rest of its line skipped),
// then the header block up to its first empty line or the end of the text, its lines ending at LF,
// CR LF or CR as mail's do (a delivery keeps the LF line ends of the mail it hands over). Header names count
// whatever their letter case, the first field of each name counts, and a field's continuation
// lines are joined to it; each value is cut at HeaderValueLimit bytes before it is decoded. Bytes
// that were never encoded are read as UTF-8 when they are UTF-8, otherwise in fallbackCharset (an
// ICU converter name).
MessageHeaders ReadMimeMessageHeaders(platform::TextReader& message, const std::string& fallbackCharset);
