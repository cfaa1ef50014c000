// The line rules of a copy, for a text that arrives in pieces: every way of cutting a text in two
// must give the same copy as the whole text.
#include "platform/core/line_copy.h"
#include "tests/platform/case_name.h"

#include <gtest/gtest.h>

namespace {

using platform::LineEnds;

// One text with the copy expected under each of the two line-end rules. The catches text labels
// failures and is also turned into the name of the test.
struct CopyCase {
    const char* catches;
    std::string text;
    // Here LF is an ordinary character. "a\nb\n" is therefore one unfinished line, which keeps
    // both LFs and gets a CR LF at its end.
    std::string byCr;
    std::string byCrOrLf;
};

const CopyCase copyCases[] = {
    {"CR LF stays one line end", "a\r\nb\r\n", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"a lone CR becomes CR LF", "a\rb\r", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"a lone LF is a character by the file rule and a line end from a pipe", "a\nb\n", "a\nb\n\r\n",
     "a\r\nb\r\n"},
    {"only the one LF after CR belongs to it", "a\r\n\nb", "a\r\n\nb\r\n", "a\r\n\r\nb\r\n"},
    {"CR CR is two line ends", "a\r\rb", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
    {"a last line without line end gets one", "a\r\nlast", "a\r\nlast\r\n", "a\r\nlast\r\n"},
    {"Ctrl-Z ends the text inside a line",
     "a\r\nb\x1a"
     "c\r\nd\r\n",
     "a\r\nb\r\n", "a\r\nb\r\n"},
    {"Ctrl-Z right after a line end adds nothing",
     "a\n\x1a"
     "b",
     "a\n\r\n", "a\r\n"},
    {"an empty text gives nothing", "", "", ""},
    {"a text that begins with Ctrl-Z gives nothing",
     "\x1a"
     "a\r\n",
     "", ""},
    {"empty lines stay", "\r\n\r\n", "\r\n\r\n", "\r\n\r\n"},
    {"bytes pass unchanged", std::string("\xe9\x00\xff\r\n", 5), std::string("\xe9\x00\xff\r\n", 5),
     std::string("\xe9\x00\xff\r\n", 5)},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CopyCase. Without it a failure would show the parameter in a generic form.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.catches;
}

std::string copied(LineEnds lineEnds, const std::vector<std::string_view>& pieces) {
    // One object takes all the pieces, since a CR that ends one piece and an LF that begins the
    // next are a single line end.
    platform::LineCopy copy(lineEnds);
    std::string out;
    for (const std::string_view piece : pieces)
        copy.add(piece, out);
    // Only after the last piece is it certain that an open line gets no line end of its own, as
    // with "last" becoming "last\r\n".
    copy.finish(out);
    return out;
}

class LineCopyRules : public ::testing::TestWithParam<CopyCase> {};

TEST_P(LineCopyRules, GiveTheSameCopyHoweverTheTextIsCut) {
    const CopyCase& c = GetParam();
    const std::string_view text = c.text;
    for (const auto& [lineEnds, want] :
         {std::pair{LineEnds::Cr, c.byCr}, std::pair{LineEnds::CrOrLf, c.byCrOrLf}}) {
        SCOPED_TRACE(lineEnds == LineEnds::Cr ? "line ends at CR" : "line ends at CR or LF");
        EXPECT_EQ(copied(lineEnds, {text}), want);
        // The cut runs from 0 up to and including the size, so the first or last piece can be
        // empty too. The empty piece in the middle must not make the copy forget a CR: "a\r", "",
        // "\nb\r\n" still has two line ends.
        for (size_t cut = 0; cut <= text.size(); ++cut)
            EXPECT_EQ(copied(lineEnds, {text.substr(0, cut), "", text.substr(cut)}), want)
                << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(, LineCopyRules, ::testing::ValuesIn(copyCases),
                         [](const auto& info) { return CaseName(info.param.catches); });

TEST(LineCopy, SaysWhenTheTextHasEndedAndIgnoresWhatFollows) {
    platform::LineCopy copy(LineEnds::CrOrLf);
    std::string out;
    EXPECT_TRUE(copy.add("a\n", out));
    // The result turns false at Ctrl-Z and stays false for later pieces, whose text is dropped.
    // The "b" before it still counts as a line and ends in CR LF.
    EXPECT_FALSE(copy.add("b\x1a", out));
    EXPECT_FALSE(copy.add("c\n", out));
    copy.finish(out);
    EXPECT_EQ(out, "a\r\nb\r\n");
}

} // namespace
