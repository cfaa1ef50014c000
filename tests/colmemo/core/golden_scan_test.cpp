// Runs of a reply message under three rules, compared with a golden file that shows each run
// with the text it covers.
#include "tests/colmemo/core/key_scan_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The message as the memo holds it: lines joined by CR LF, no line break after the last.
std::string memoText(const std::string& file) {
    std::string text;
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string describe(const TKeyDescrList& list, std::int32_t count, const std::string& text) {
    std::string out;
    for (std::int32_t i = 0; i < count; ++i) {
        const TKeyDescr& r = list[i];
        char head[80];
        std::snprintf(head, sizeof head, "%d-%d color %06X z %d kw %d ", r.KeyStart, r.KeyEnd,
                      static_cast<unsigned>(r.KeyColor), r.ZOrder, r.IsKeyword);
        std::string covered =
            r.KeyEnd >= r.KeyStart ? text.substr(r.KeyStart, r.KeyEnd - r.KeyStart + 1) : "";
        out += head + ("\"" + escaped(covered) + "\"\n");
    }
    return out;
}

TEST_F(KeyScanTest, ReplyMessageRunsMatchTheGoldenFile) {
    const std::string dir = PVX_COLMEMO_GOLDEN_DIR;
    const std::string content = memoText(readFile(dir + "/reply.msg"));
    ASSERT_FALSE(content.empty());

    std::string actual;
    rule.KeyLineEndLst() = {">", "-->;teal"};
    rule.KeyDrawingType = dtBeginLineEnd;
    rule.RebuildTables();
    actual += "# quote rule\n" + describe(list, scan(content), content);

    rule.KeyDrawingType = dtBeginEnd;
    rule.KeyBegEndLst() = {"{;};navy", "(*;*);green"};
    rule.ZOrder = 1;
    rule.RebuildTables();
    actual += "# begin/end rule\n" + describe(list, scan(content), content);

    rule.KeyDrawingType = dtKeyShow;
    rule.Keywords() = {"end;blue", "the", "at;#00FF00"};
    rule.ZOrder = 2;
    rule.RebuildTables();
    actual += "# keyword rule\n" + describe(list, scan(content), content);

    EXPECT_EQ(actual, readFile(dir + "/reply.runs")) << "actual runs:\n" << actual;
}

} // namespace
