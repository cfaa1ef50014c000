/*
 * Checks what a text file holds during and after writing, in the two modes of TextFileWriter.
 * Tests on a parameterized fixture run once in each mode and cover what the modes share: line ends
 * and the error on opening. The others cover where they part. With ReplaceAtomically the target
 * changes at commit and otherwise stays as it was, even when the writer is dropped or killed; with
 * Truncate the target itself is written, and what was written stays without a commit.
 */
#include "platform/core/inout_error.h"
#include "platform/core/text_file.h"
#include "tests/platform/temp_folder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Mode = platform::TextFileWriter::Mode;

// More than the writer keeps in memory, so part of it reaches the disk before commit.
const std::string longLine(100 * 1024, 'x');

class TextFileWriterTest : public ::testing::TestWithParam<Mode> {
  protected:
    TempFolder folder;
};

TEST_P(TextFileWriterTest, EveryLineEndsWithCrLf) {
    const std::string path = folder.file("out.txt");
    // The old text has 45 bytes and the new one 14, so a file that was overwritten without being
    // cut would show its old tail.
    WriteBytes(path, "old content that is longer than the new one\r\n");
    platform::TextFileWriter writer(path, GetParam());
    writer.writeInteger(-1);
    writer.writeLine("");
    // A line feed inside the text passes through as it is; the CR LF is added at the end of the
    // line alone.
    writer.writeLine("a\nb");
    writer.writeInteger(3);
    writer.commit();
    EXPECT_EQ(ReadBytes(path), "-1\r\n\r\na\nb\r\n3\r\n");
    EXPECT_EQ(FileNamesIn(folder.path()), std::vector<std::string>{"out.txt"});
}

TEST_P(TextFileWriterTest, OpeningInAMissingFolderRaisesTheFilesError) {
    const std::string path = folder.file("no/out.txt");
    try {
        platform::TextFileWriter writer(path, GetParam());
        FAIL() << "no error";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        // The error has to name the file that was asked for, also in the atomic mode, where a
        // temporary file is involved.
        EXPECT_EQ(error.path(), path);
    }
}

INSTANTIATE_TEST_SUITE_P(, TextFileWriterTest, ::testing::Values(Mode::Truncate, Mode::ReplaceAtomically),
                         [](const auto& info) {
                             // The suite has no prefix, so these words alone tell the two runs of
                             // a test apart.
                             return info.param == Mode::Truncate ? "Truncate" : "ReplaceAtomically";
                         });

TEST(AtomicTextFile, TheOldFileStaysWholeUntilCommit) {
    TempFolder folder;
    const std::string path = folder.file("msgno.txt");
    WriteBytes(path, "3\r\n");
    platform::TextFileWriter writer(path, Mode::ReplaceAtomically);
    writer.writeLine(longLine);
    // Read while the writer is open and already has part of the long line on disk, which must
    // therefore be in some other file.
    EXPECT_EQ(ReadBytes(path), "3\r\n");
    writer.writeInteger(4);
    writer.commit();
    EXPECT_EQ(ReadBytes(path), longLine + "\r\n4\r\n");
}

TEST(AtomicTextFile, AWriterGivenUpLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.file("msgno.txt");
    WriteBytes(path, "3\r\n");
    {
        // The inner block ends without a commit, so the destructor has to give up the new text and
        // clear its temporary file.
        platform::TextFileWriter writer(path, Mode::ReplaceAtomically);
        writer.writeLine(longLine);
    }
    EXPECT_EQ(ReadBytes(path), "3\r\n");
    EXPECT_EQ(FileNamesIn(folder.path()), std::vector<std::string>{"msgno.txt"});
}

TEST(AtomicTextFile, AWriterKilledMidwayLeavesNoHalfFile) {
    TempFolder folder;
    const std::string path = folder.file("email1.msg");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::TextFileWriter writer(path, Mode::ReplaceAtomically);
        writer.writeLine(longLine);
        writer.writeLine(longLine);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure that the child came as far as the signal and did not leave earlier, which would
    // prove nothing about a writer killed midway.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TruncatingTextFile, AWriterGivenUpKeepsWhatItWrote) {
    TempFolder folder;
    const std::string path = folder.file("Plovix.cfg");
    WriteBytes(path, "old\r\n");
    {
        // No commit here either, yet the destructor must bring the buffered line into the file,
        // whose old content is gone.
        platform::TextFileWriter writer(path, Mode::Truncate);
        writer.writeLine("[Form]");
    }
    EXPECT_EQ(ReadBytes(path), "[Form]\r\n");
}

} // namespace
