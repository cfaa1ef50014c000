// Golden twins of the key scanner: every example message NAME.msg of the folder has its expected
// runs under three rules in NAME.runs, each run with the text it covers. A twin that disagrees
// gets the actual runs beside it as NAME.runs.new; accepting them is a copy, or a run with
// PLOVIX_UPDATE_GOLDEN=1, which rewrites the twins.
#include "colmemo/core/draw_rules.h"
#include "colmemo/core/key_descr_list.h"
#include "colmemo/core/key_scan_host.h"
#include "colmemo/core/key_scanner.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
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

// The runs of the quote, begin/end and keyword rules over one message, one line each.
class TwinScanner {
  public:
    std::string runsOf(const std::string& content) {
        std::string runs;
        TColorRule& rule = rules_.Add();
        rule.KeyLineEndLst() = {">", "-->;teal"};
        rule.KeyDrawingType = dtBeginLineEnd;
        rule.RebuildTables();
        runs += "# quote rule\n" + describe(rule, content);

        rule.KeyDrawingType = dtBeginEnd;
        rule.KeyBegEndLst() = {"{;};navy", "(*;*);green"};
        rule.ZOrder = 1;
        rule.RebuildTables();
        runs += "# begin/end rule\n" + describe(rule, content);

        rule.KeyDrawingType = dtKeyShow;
        rule.Keywords() = {"end;blue", "the", "at;#00FF00"};
        rule.ZOrder = 2;
        rule.RebuildTables();
        runs += "# keyword rule\n" + describe(rule, content);
        return runs;
    }

  private:
    TKeyScanHost memo_;
    TDrawRules rules_{&memo_};
    TKeyDescrList list_;

    std::string describe(TColorRule& rule, const std::string& content) {
        // A buffer of exactly the text's length: a read beyond it is caught by the sanitizer.
        const auto text = std::make_unique<char[]>(content.size());
        std::memcpy(text.get(), content.data(), content.size());
        const std::int32_t count =
            ScanKeys(rule, 0, text.get(), text.get(), static_cast<std::int32_t>(content.size()), list_);
        std::string out;
        for (std::int32_t i = 0; i < count; ++i) {
            const TKeyDescr& r = list_[i];
            char head[80];
            std::snprintf(head, sizeof head, "%d-%d color %06X z %d kw %d ", r.KeyStart, r.KeyEnd,
                          static_cast<unsigned>(r.KeyColor), r.ZOrder, r.IsKeyword);
            const std::string covered =
                r.KeyEnd >= r.KeyStart ? content.substr(r.KeyStart, r.KeyEnd - r.KeyStart + 1) : "";
            out += head + ("\"" + escaped(covered) + "\"\n");
        }
        return out;
    }
};

enum class TwinMode {
    // A twin that disagrees gets NAME.runs.new beside it; one that agrees loses an old one.
    Compare,
    // A twin that disagrees is rewritten with the actual runs.
    Update,
};

// The names of the examples in folder whose runs disagree with their twins, in name order.
std::vector<std::string> checkTwins(const std::string& folder, TwinMode mode) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".msg") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> differing;
    for (const std::string& name : names) {
        const std::string twin = folder + "/" + name + ".runs";
        const std::string actual = TwinScanner().runsOf(memoText(readFile(folder + "/" + name + ".msg")));
        if (actual == readFile(twin)) {
            fs::remove(twin + ".new");
            continue;
        }
        differing.push_back(name);
        if (mode == TwinMode::Update) {
            writeFile(twin, actual);
            fs::remove(twin + ".new");
        } else {
            writeFile(twin + ".new", actual);
        }
    }
    return differing;
}

TEST(GoldenTwins, EveryExampleMessageGivesTheRunsOfItsTwin) {
    const char* update = std::getenv("PLOVIX_UPDATE_GOLDEN");
    const TwinMode mode = update && std::string(update) == "1" ? TwinMode::Update : TwinMode::Compare;
    const std::string folder = PVX_COLMEMO_GOLDEN_DIR;
    ASSERT_GE(std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                            [](const auto& entry) { return entry.path().extension() == ".msg"; }),
              1)
        << "no example in " << folder;
    const std::vector<std::string> differing = checkTwins(folder, mode);
    if (mode == TwinMode::Update) return;
    for (const std::string& name : differing)
        ADD_FAILURE() << name << ": the actual runs are in " << folder << "/" << name
                      << ".runs.new; accept them with PLOVIX_UPDATE_GOLDEN=1";
}

TEST(GoldenTwins, AMismatchWritesItsNewFileAndTheUpdateModeRewritesTheTwin) {
    TempFolder folder;
    const std::string golden = PVX_COLMEMO_GOLDEN_DIR;
    fs::copy_file(golden + "/reply.msg", folder.file("reply.msg"));
    writeFile(folder.file("reply.runs"), "# a planted mismatch\n");

    EXPECT_EQ(checkTwins(folder.path(), TwinMode::Compare), std::vector<std::string>{"reply"});
    EXPECT_EQ(readFile(folder.file("reply.runs")), "# a planted mismatch\n") << "compare changed the twin";
    EXPECT_EQ(readFile(folder.file("reply.runs.new")), readFile(golden + "/reply.runs"));

    EXPECT_EQ(checkTwins(folder.path(), TwinMode::Update), std::vector<std::string>{"reply"});
    EXPECT_EQ(readFile(folder.file("reply.runs")), readFile(golden + "/reply.runs"));
    EXPECT_FALSE(fs::exists(folder.file("reply.runs.new")));
    EXPECT_TRUE(checkTwins(folder.path(), TwinMode::Compare).empty()) << "the rewritten twin agrees";
}

} // namespace
