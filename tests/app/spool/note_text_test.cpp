/*
 * Checks that the number replaces the first "%s" of a template and that all other text stays as it
 * is.
 */
#include "app/spool/note_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* catches;
    std::string noteTemplate;
    std::int32_t number;
    std::string expected;
};

// In "%%s" the first "%s" begins at the second percent sign, so 4 gives "%4". The lowest number
// has no positive 32-bit counterpart, so code that negated it before printing would overflow.
const std::vector<Case> Cases = {
    {"default template", "%s new e-mail(s) arrived!", 3, "3 new e-mail(s) arrived!"},
    {"only the first %s replaced", "%s of %s", 2, "2 of %s"},
    {"no %s: unchanged", "New mail", 5, "New mail"},
    {"empty template stays empty", "", 5, ""},
    {"upper-case %S is no place", "%S mails", 5, "%S mails"},
    {"%% before it is no escape", "%%s", 4, "%4"},
    {"negative number", "[%s]", -7, "[-7]"},
    {"lowest number", "%s", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    {"zero", "%s", 0, "0"},
};

TEST(NoteText, Cases) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(NoteText(c.noteTemplate, c.number), c.expected);
    }
}

} // namespace
