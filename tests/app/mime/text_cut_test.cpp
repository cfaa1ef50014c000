/*
 * Checks CutText at the edges of its limit, counted in characters, and with its default limit.
 */
#include "app/mime/text_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The note on a line of its own, for text that is cut in the middle of a line.
const std::string restLine = "\n" + std::string(mime::RestLeftOut);

TEST(CutText, KeepsTextUpToTheLimitAndCutsLongerTextAtACharacter) {
    EXPECT_EQ(mime::CutText("abc", 3), "abc") << "exactly the limit";
    EXPECT_EQ(mime::CutText("abcd", 3), "abc" + restLine) << "one character more";
    // Three two-byte characters count three, never six, and the cut never splits one.
    EXPECT_EQ(mime::CutText("ééé", 3), "ééé") << "characters, not bytes";
    EXPECT_EQ(mime::CutText("éééé", 3), "ééé" + restLine) << "cut between characters";
    // The three characters kept are "a", "b" and the line break, so the note follows directly and
    // restLine would add a break too many.
    EXPECT_EQ(mime::CutText("ab\ncd", 3), "ab\n" + std::string(mime::RestLeftOut))
        << "a line break counts one; no empty line before the note";
    const std::string longText(mime::ShownCharacterLimit + 1, 'x');
    EXPECT_EQ(mime::CutText(longText), longText.substr(0, mime::ShownCharacterLimit) + restLine)
        << "the default limit";
}

} // namespace
