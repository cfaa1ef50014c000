// The lines of mail as the MIME reading takes them: LF, CR LF and CR end a line, and a long line
// gives only its head, also when its text arrives a byte at a time.
#include "platform/core/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MailLineCase {
    const char* catches;
    std::string text;
    std::size_t limit;
    std::vector<std::string> lines;
};

const MailLineCase Cases[] = {
    {"LF ends a line", "a\nb\n", 100, {"a", "b"}},
    {"CR LF is one line end", "a\r\nb\r\n", 100, {"a", "b"}},
    {"a lone CR ends a line", "a\rb", 100, {"a", "b"}},
    {"LF then CR LF is an empty line between", "a\n\r\nb", 100, {"a", "", "b"}},
    {"a long line gives its head and the next line stays whole", "abcdef\ngh\n", 3, {"abc", "gh"}},
    {"Ctrl-Z ends the text",
     "a\nb\x1a"
     "c\n",
     100,
     {"a", "b"}},
};

std::vector<std::string> linesOf(platform::TextReader& reader, std::size_t limit) {
    std::vector<std::string> lines;
    while (!reader.atEnd())
        lines.push_back(reader.readMailLine(limit));
    return lines;
}

TEST(ReadMailLine, EndsLinesAsMailDoes) {
    for (const MailLineCase& c : Cases) {
        SCOPED_TRACE(c.catches);
        platform::TextReader whole(c.text, "mail");
        EXPECT_EQ(linesOf(whole, c.limit), c.lines);
        // The same text pulled a byte at a time.
        std::size_t next = 0;
        platform::TextReader pulled(
            [&](std::string& text) {
                if (next == c.text.size()) return false;
                text += c.text[next++];
                return true;
            },
            "mail");
        EXPECT_EQ(linesOf(pulled, c.limit), c.lines);
    }
}

} // namespace
