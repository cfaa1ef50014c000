// The toolkit's own settings stay in the program folder: a custom color added in the color picker
// writes nothing under a fresh HOME. The same run without the setting shows that the probe makes
// the toolkit write at all.
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    return files;
}

int runProbe(const std::vector<std::string>& args, const std::string& home) {
    std::vector<std::string> argv{PVX_CUSTOM_COLOR_PROBE};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildOptions options;
    options.unsetEnvironment = {"XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY"};
    options.setEnvironment = {{"HOME", home}, {"QT_QPA_PLATFORM", "offscreen"}};
    ChildProcess probe(argv, options);
    probe.closeInput();
    const int status = probe.wait();
    EXPECT_EQ(status, 0) << probe.errorOutput();
    return status;
}

TEST(ToolkitSettings, ACustomColorWritesNothingUnderHomeButBesideTheProgram) {
    TempFolder home;
    TempFolder program;
    ASSERT_EQ(runProbe({"kept", program.path()}, home.path()), 0);
    EXPECT_EQ(filesUnder(home.path()), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(program.file("QtProject.conf")));
}

TEST(ToolkitSettings, WithoutItTheToolkitWritesUnderHome) {
    TempFolder home;
    ASSERT_EQ(runProbe({"default"}, home.path()), 0);
    EXPECT_FALSE(filesUnder(home.path()).empty()) << "the probe no longer makes the toolkit write";
}

} // namespace
