// The line and number rules of every text file the system reads, through a real file.
#include "platform/core/inout_error.h"
#include "platform/core/text_file.h"
#include "tests/platform/case_name.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace {

constexpr int NotANumber = 106;
// A type of its own keeps an expected error apart from an expected number: Fails{106} and the
// plain number 106 are different values of the variant.
struct Fails {
    int code;
};

// One text with everything expected of it: its lines, also when cut short, and what reading a
// number from its start gives.
struct TextCase {
    const char* catches;
    std::string bytes;
    std::vector<std::string> lines;
    // The first whole number of the text, or the error code that reading it raises.
    std::variant<std::int32_t, Fails> number;
    // The line read right after that number, when it is one.
    std::optional<std::string> lineAfterNumber;
};

// In "a\r\r\nb" the first CR ends "a", and the second, with its LF, ends an empty line. From "
// 7\r\n99\r\n" the number is 7 and the next line "99", as the number takes the rest of its line
// along. An empty string as the last member means that reading on at the end gives an empty line
// and no error; nullopt leaves that unchecked. The literals with \x1a are split because a
// following "c" or "a" would count as another digit of the escape.
const TextCase textCases[] = {
    {"CR LF ends a line", "a\r\nb\r\n", {"a", "b"}, Fails{NotANumber}, std::nullopt},
    {"a lone CR ends a line", "a\rb\r", {"a", "b"}, Fails{NotANumber}, std::nullopt},
    {"an empty line between two", "a\r\n\r\nb", {"a", "", "b"}, Fails{NotANumber}, std::nullopt},
    {"a LF not after CR is an ordinary character", "a\nb\nc", {"a\nb\nc"}, Fails{NotANumber}, std::nullopt},
    {"only the one LF after CR belongs to the line end",
     "a\r\n\nb\r\n",
     {"a", "\nb"},
     Fails{NotANumber},
     std::nullopt},
    {"CR CR is two line ends", "a\r\r\nb", {"a", "", "b"}, Fails{NotANumber}, std::nullopt},
    {"Ctrl-Z ends the text inside a line",
     "a\r\nb\x1a"
     "c\r\nd\r\n",
     {"a", "b"},
     Fails{NotANumber},
     std::nullopt},
    {"a text that begins with Ctrl-Z has no lines",
     "\x1a"
     "a\r\n",
     {},
     0,
     std::nullopt},
    {"an empty file has no lines and reads as 0", "", {}, 0, std::nullopt},
    {"a last line without line end is a line", "a\r\nlast", {"a", "last"}, Fails{NotANumber}, std::nullopt},
    {"bytes pass unchanged", "\xe9\x80\xff\x01\r\n", {"\xe9\x80\xff\x01"}, Fails{NotANumber}, std::nullopt},
    {"the number is the first word, the rest of its line is skipped", " 7\r\n99\r\n", {" 7", "99"}, 7, "99"},
    {"trailing words on the number's line are skipped", "7 junk\r\nnext", {"7 junk", "next"}, 7, "next"},
    {"digits without line end", "12", {"12"}, 12, ""},
    {"blanks, tabs and line ends only read as 0", "  \t\r\n \r\n", {"  \t", " "}, 0, ""},
    {"control characters before the word are skipped", "\x01\x02-3\r\n", {"\x01\x02-3"}, -3, ""},
    {"a plus sign", "+5\r\n", {"+5"}, 5, ""},
    {"dollar makes it hexadecimal", "$1F\r\n", {"$1F"}, 31, ""},
    {"the lowest 32-bit number", "-2147483648", {"-2147483648"}, INT32_MIN, ""},
    {"a word that is not a number", "x\r\n", {"x"}, Fails{NotANumber}, std::nullopt},
    {"trailing letters make no number", "7x\r\n", {"7x"}, Fails{NotANumber}, std::nullopt},
    {"character 33 (!) before the digits is no blank", "!3\r\n", {"!3"}, Fails{NotANumber}, std::nullopt},
    {"character 33 (!) after the digits ends no word", "3!\r\n", {"3!"}, Fails{NotANumber}, std::nullopt},
    {"a number above 32 bits", "2147483648\r\n", {"2147483648"}, Fails{NotANumber}, std::nullopt},
    {"hexadecimal above 32 bits", "$100000000", {"$100000000"}, Fails{NotANumber}, std::nullopt},
};

// GoogleTest calls this to describe a parameter; without it, a failure would show the structure's
// raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.catches;
}

class TextRules : public ::testing::TestWithParam<TextCase> {
  protected:
    TempFolder folder;
};

// The ways a text is read: whole, pulled from the file, and pulled one byte at a time (which
// catches a line end or a number cut by the end of a piece).
struct ReadingWay {
    const char* name;
    platform::TextReader (*open)(const std::string& path);
};

const ReadingWay readingWays[] = {
    {"whole file", [](const std::string& path) { return platform::ReadTextFile(path); }},
    {"pulled from the file", [](const std::string& path) { return platform::OpenTextFile(path); }},
    {"pulled byte by byte",
     [](const std::string& path) {
         // The text and the position are shared so that they outlive this lambda, and so that
         // copies of the reading function go on from the same place.
         auto text = std::make_shared<std::string>(ReadBytes(path));
         auto at = std::make_shared<size_t>(0);
         return platform::TextReader(
             [text, at](std::string& into) {
                 // False means that nothing was added and nothing will follow.
                 if (*at == text->size()) return false;
                 // With one byte per call, CR and LF arrive in separate pieces, and so do the
                 // digits of a number.
                 into += (*text)[(*at)++];
                 return true;
             },
             path);
     }},
};

TEST_P(TextRules, LinesAndFirstNumber) {
    const TextCase& c = GetParam();
    const std::string path = folder.file("text.txt");
    WriteBytes(path, c.bytes);

    // Reading uses a reader up, so every check below opens a new one on the same file.
    for (const ReadingWay& way : readingWays) {
        SCOPED_TRACE(way.name);
        platform::TextReader lines = way.open(path);
        std::vector<std::string> read;
        // atEnd is asked before each line. After "a\r\n" it must be true at once, or an empty
        // extra line would be read.
        while (!lines.atEnd())
            read.push_back(lines.readLine());
        EXPECT_EQ(read, c.lines);

        // The same lines when only their first two bytes are kept.
        platform::TextReader cut = way.open(path);
        std::vector<std::string> cutLines, expectedCut;
        // Cutting shortens what is returned, not what is consumed: for "a\r\nlast" the result is
        // "a" and "la", and the rest of "last" must not turn up as another line.
        while (!cut.atEnd())
            cutLines.push_back(cut.readLineCut(2));
        // substr at position 0 also works for an empty line, and gives shorter lines whole.
        for (const std::string& line : c.lines)
            expectedCut.push_back(line.substr(0, 2));
        EXPECT_EQ(cutLines, expectedCut);

        platform::TextReader number = way.open(path);
        // get_if gives null when the case holds a number, so this chooses between the two kinds of
        // expectation.
        if (const auto* fails = std::get_if<Fails>(&c.number)) {
            try {
                number.readInteger();
                ADD_FAILURE() << "no error";
            } catch (const platform::InOutError& error) {
                EXPECT_EQ(error.code(), fails->code);
                // The reader that pulls byte by byte got the path only as a name for its errors,
                // so the same check fits all the ways of reading.
                EXPECT_EQ(error.path(), path);
            }
        } else {
            EXPECT_EQ(number.readInteger(), std::get<std::int32_t>(c.number));
            if (c.lineAfterNumber) {
                // Shows that the number's whole line was consumed, with its line end: after "7
                // junk\r\nnext" the next line is "next", not " junk".
                EXPECT_EQ(number.readLine(), *c.lineAfterNumber);
            }
        }
    }
}

// GoogleTest takes letters, digits and underscores in a test's name, so the descriptions, which
// have blanks and signs, go through CaseName first.
INSTANTIATE_TEST_SUITE_P(, TextRules, ::testing::ValuesIn(textCases),
                         [](const auto& info) { return CaseName(info.param.catches); });

TEST(TextFile, ReadingAMissingFileRaisesItsErrno) {
    TempFolder folder;
    try {
        // Reading whole opens the file at once, so the error is expected from this call and
        // carries the errno of the failed open.
        platform::ReadTextFile(folder.file("missing.txt"));
        FAIL() << "no error";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_EQ(error.path(), folder.file("missing.txt"));
    }
}

} // namespace
