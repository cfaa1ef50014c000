// A "Plovix.lng" that this user may not write, in a folder that this user may write: the rename
// alone would replace it. The window as that user shows the error with the file's path, keeps its
// texts and builds no submenu. As root, who may write anything, the window runs as "nobody".
#include "tests/platform/child_process.h"
#include "tests/platform/file_size_limit.h"
#include "tests/platform/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Nobody = 65534;

TEST(ReadOnlyLanguageFile, TheErrorWithItsPathNoTextChangedNoSubmenu) {
    TempFolder folder;
    const std::string path = folder.file("Plovix.lng");
    const std::string file = "[Language]\r\nActual=Deutsch\r\n[English]\r\n[Deutsch]\r\n"
                             "Form1ListView1Columns0Caption=Von:\r\nPANEL_TEXT=%s neue\r\n";
    WriteBytes(path, file);
    // The probe runs from the folder, which the unprivileged user can reach wherever the build lies.
    const std::string probe = folder.file("language_probe");
    {
        // The probe with the window code and its debugging information is bigger than the test
        // command lets a test write.
        const BigFilesAllowed executable;
        std::filesystem::copy_file(PVX_LANGUAGE_PROBE, probe);
    }
    ASSERT_EQ(::chmod(probe.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    std::vector<std::string> command = {probe, folder.path()};
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.path().c_str(), Nobody, Nobody), 0) << "the folder is the user's to write";
        command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=" + std::to_string(Nobody),
                                         "--regid=" + std::to_string(Nobody), "--clear-groups"});
    } else {
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    }

    ChildOptions options;
    options.unsetEnvironment = {"LSAN_OPTIONS", "XDG_RUNTIME_DIR"};
    // The sanitizers' suppression file may lie where that user cannot read it; leaks are not the point.
    options.setEnvironment = {{"HOME", folder.path()}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    ChildProcess window(command, options);
    std::vector<std::string> lines;
    while (std::optional<std::string> line = window.readLine())
        lines.push_back(*line);
    ASSERT_EQ(window.wait(), 0) << window.errorOutput();

    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Unable to write to " + path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("File: " + path), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "shown 1") << "the window is not kept from showing";
    const std::vector<std::string> rest(lines.begin() + 2, lines.end());
    EXPECT_EQ(rest,
              (std::vector<std::string>{
                  "caption From:", "caption Subject:", "caption To:", "caption Set note &background color...",
                  "caption Set &list background color...", "caption Set &text background color...",
                  "caption Set note &font...", "caption Set list f&ont...", "caption Set text fo&nt...",
                  "caption Set &quotes color...", "caption L&anguage", "caption Al&ways on top",
                  "caption Not&e", "caption Li&st", "caption &Message", "note "}))
        << "the creation texts, no entry";
    EXPECT_EQ(ReadBytes(path), file);
    ::chown(folder.path().c_str(), ::getuid(), ::getgid());
}

} // namespace
