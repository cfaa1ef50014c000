/*
 * Puts a number into a note by plain text search, not printf formatting.
 */
#include "app/spool/note_text.h"

#include "platform/core/whole_number.h"

std::string NoteText(std::string_view noteTemplate, std::int32_t number) {
    std::string note(noteTemplate);
    // A doubled percent is no escape: "%%s" with 7 gives "%7".
    if (const std::size_t place = note.find("%s"); place != std::string::npos)
        note.replace(place, 2, platform::FormatWholeNumber(number));
    return note;
}
