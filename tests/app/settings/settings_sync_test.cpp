// The two files that hold the user's own choices reach the disk before they take the old file's
// place: in the system calls of a writer, the temporary file is synced before its rename.
#include "platform/core/replacement_file.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct SyncCase {
    const char* file;
    std::vector<std::string> arguments;
};

void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.file;
}

class SettingsSyncTest : public ::testing::TestWithParam<SyncCase> {};

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_P(SettingsSyncTest, TheTemporaryFileIsSyncedBeforeItsRename) {
    const SyncCase& c = GetParam();
    TempFolder folder;
    const std::string target = folder.file(c.file);
    WriteBytes(target, "[Misc]\r\nLeft=1\r\n");
    const std::string trace = folder.file("trace");
    std::vector<std::string> command = {PVX_STRACE,
                                        "-f",
                                        "-qq",
                                        "-e",
                                        "trace=openat,fsync,fdatasync,rename,renameat,renameat2",
                                        "-o",
                                        trace,
                                        PVX_SETTINGS_WRITER};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    command.push_back(target);
    if (std::string(c.file) == "Plovix.lng") command.push_back("[Actual]\r\nLanguage=Deutsch\r\n");
    // The leak check of a sanitizer build cannot run under a tracer; leaks are not the point here.
    ChildOptions options;
    options.setEnvironment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    ChildProcess writer(command, options);
    ASSERT_EQ(writer.wait(), 0) << writer.errorOutput();

    // The writer's temporary file by the one naming rule, whatever its process id.
    const std::regex temporaryName(
        std::regex_replace(platform::TemporaryPathOf(target, 0), std::regex("0$"), "[0-9]+"));
    std::string descriptor;
    bool synced = false;
    bool renamed = false;
    for (const std::string& line : linesOf(trace)) {
        std::smatch opened;
        if (std::regex_search(line, opened, std::regex("openat\\([^\"]*\"([^\"]*)\".*= ([0-9]+)$")) &&
            std::regex_match(opened[1].str(), temporaryName))
            descriptor = opened[2];
        if (!descriptor.empty() &&
            std::regex_search(line, std::regex("f(data)?sync\\(" + descriptor + "\\)\\s*= 0")))
            synced = true;
        if (std::regex_search(line, std::regex("rename")) && line.find(target + "\"") != std::string::npos) {
            EXPECT_TRUE(synced) << "renamed before the sync: " << line;
            renamed = true;
        }
    }
    EXPECT_FALSE(descriptor.empty()) << "no temporary file opened";
    EXPECT_TRUE(renamed) << "no rename over " << target;
}

INSTANTIATE_TEST_SUITE_P(SettingsFiles, SettingsSyncTest,
                         ::testing::Values(SyncCase{"Plovix.cfg", {"cfg"}}, SyncCase{"Plovix.lng", {"lng"}}),
                         [](const auto& info) { return std::string(info.param.arguments[0]); });

} // namespace
