// A window killed while a language pick rewrites "Plovix.lng" leaves the file as it was before
// that pick or as the pick makes it, whole, never cut: the kills fall at spread instants of a
// window that picks the languages in turn without end.
#include "app/settings/actual_language.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {

TEST(LanguageKill, AKillWhileALanguagePickRewritesTheFileLeavesItWhole) {
    const std::string before = "[Language]\r\nActual=English\r\n[English]\r\n[Magyar]\r\n"
                               "Form1ListView1Columns0Caption=Von:\r\nPANEL_TEXT=%s neue\r\n";
    const std::string english = WithActualLanguage(before, "English");
    const std::string magyar = WithActualLanguage(before, "Magyar");
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TempFolder folder;
        const std::string path = folder.file("Plovix.lng");
        WriteBytes(path, before);
        ChildProcess window({PVX_LANGUAGE_PROBE, folder.path(), "pick"});
        std::optional<std::string> line;
        while ((line = window.readLine()) && *line != "picking") {
        }
        ASSERT_EQ(line, "picking") << "the window never began to pick: " << window.errorOutput();
        std::this_thread::sleep_for(std::chrono::microseconds(500 * round));
        window.kill(SIGKILL);
        window.wait();
        const std::string now = ReadBytes(path);
        EXPECT_TRUE(now == english || now == magyar) << "cut or mixed:\n" << now;
    }
}

} // namespace
