/*
 * Checks the spool's rules on disk against real files, with a temporary folder for each test that
 * needs one: file names, the counter, the copy of a message behind its icon line, the listing of
 * numbers and the clean-up of temporary files. The tests compare exact bytes, since line ends are
 * part of the format, and for failures the path and often the code of the InOutError. Where a
 * second process takes part, the test first waits for a sign from it, a lock or a line of output,
 * so that the check cannot run ahead of it.
 */
#include "app/spool/spool_files.h"
#include "platform/core/busy_wait.h"
#include "platform/core/inout_error.h"
#include "platform/core/text_file.h"
#include "tests/platform/case_name.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// True once another process holds the file's lock: a writer holds it from just after it made the
// file, and until then a clean-up may take the file away and the writer makes it anew.
bool lockedByAnother(const std::string& path) {
    // Without O_CREAT a file not made yet stays missing and counts as not locked, so a caller can
    // simply ask again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // LOCK_NB makes the attempt return at once instead of waiting for the holder. If the attempt
    // gets the lock, closing the descriptor gives it back.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

TEST(SpoolFileNames, LiveInTheFolderWithoutLeadingZeros) {
    EXPECT_EQ(CounterFilePath("/p"), "/p/msgno.txt");
    EXPECT_EQ(MessageFilePath("/p", 12), "/p/email12.msg");
    EXPECT_EQ(MessageFilePath("", 1), "/email1.msg") << "an empty program folder";
}

TEST(Counter, AMissingCounterIsZeroAndStaysMissing) {
    TempFolder folder;
    EXPECT_EQ(ReadCounter(folder.path()), 0);
    EXPECT_FALSE(std::filesystem::exists(CounterFilePath(folder.path())));
}

TEST(Counter, IsWrittenAsExactlyTheNumberAndCrLf) {
    TempFolder folder;
    // The old content is longer than the new: had "3\r\n" only been written over its start,
    // "456789\r\n" would remain behind it.
    WriteBytes(CounterFilePath(folder.path()), "123456789\r\n");
    WriteCounter(folder.path(), 3);
    EXPECT_EQ(ReadBytes(CounterFilePath(folder.path())), "3\r\n");
    EXPECT_EQ(ReadCounter(folder.path()), 3);
}

TEST(Counter, AWordThatIsNoNumberIsError106) {
    TempFolder folder;
    WriteBytes(CounterFilePath(folder.path()), "x\r\n");
    try {
        ReadCounter(folder.path());
        // Reached only when nothing was thrown; FAIL() then records the failure and returns from
        // the test.
        FAIL() << "no error";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.code(), platform::InOutError::InvalidNumericFormat);
        EXPECT_EQ(error.path(), CounterFilePath(folder.path()));
    }
}

struct CopyCase {
    const char* catches;
    std::string message;
    std::int32_t icon;
    std::string spooled;
};

// GoogleTest finds this by the argument's type and prints the case's sentence instead of the
// struct's raw content.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.catches;
}

// Each result is the icon number, CR LF, then the lines, each ended by CR LF. "a\rb\r" with icon 1
// gives "1\r\n", "a\r\n", "b\r\n"; a lone LF ends no line, so the LF-only text is one line and
// gets a single CR LF at its end. The Ctrl-Z literal is split because "\x1acd" would read c and d
// as further hex digits. The lowest 32-bit number is written as a subtraction because 2147483648
// does not fit an int.
const CopyCase copyCases[] = {
    {"CR LF lines are copied as they are", "From: a\r\n\r\nbody\r\n", 3, "3\r\nFrom: a\r\n\r\nbody\r\n"},
    {"lone CR line ends become CR LF", "a\rb\r", 1, "1\r\na\r\nb\r\n"},
    {"LF-only line ends make one line", "From: a\nTo: b\n\nbody\n", -1, "-1\r\nFrom: a\nTo: b\n\nbody\n\r\n"},
    {"a last line without line end gets one", "a\r\nb", 2, "2\r\na\r\nb\r\n"},
    {"empty lines stay", "\r\n\r\na\r\n", 0, "0\r\n\r\n\r\na\r\n"},
    {"the copy stops at Ctrl-Z in line 3",
     "l1\r\nl2\r\nab\x1a"
     "cd\r\nl4\r\n",
     -1, "-1\r\nl1\r\nl2\r\nab\r\n"},
    {"an empty message gives only the icon line", "", -1, "-1\r\n"},
    {"8-bit bytes pass unchanged", "\xe1rv\xedzt\xfbr\xf5\r\n", 5, "5\r\n\xe1rv\xedzt\xfbr\xf5\r\n"},
    {"a negative icon number", "x\r\n", -2147483647 - 1, "-2147483648\r\nx\r\n"},
};

class SpoolMessageTable : public ::testing::TestWithParam<CopyCase> {
  protected:
    TempFolder folder;
};

TEST_P(SpoolMessageTable, CopiesLineByLine) {
    const CopyCase& c = GetParam();
    WriteBytes(folder.file("in.eml"), c.message);
    // A stale file of that number from an earlier fault is overwritten.
    WriteBytes(MessageFilePath(folder.path(), 1), "stale content, longer than any case here\r\n");
    SpoolMessage(folder.file("in.eml"), c.icon, MessageFilePath(folder.path(), 1));
    EXPECT_EQ(ReadBytes(MessageFilePath(folder.path(), 1)), c.spooled);
}

INSTANTIATE_TEST_SUITE_P(, SpoolMessageTable, ::testing::ValuesIn(copyCases),
                         [](const auto& info) { return CaseName(info.param.catches); });

TEST(SpoolMessage, AMessageThatCannotBeReadLeavesNoSpoolFile) {
    TempFolder folder;
    // Exists as a regular file, yet reading it fails.
    const std::string unreadable = "/proc/self/mem";
    // The path in the error shows which side failed: it must name the message being read, not the
    // spool file being written.
    try {
        SpoolMessage(unreadable, 1, MessageFilePath(folder.path(), 1));
        FAIL() << "no error";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.path(), unreadable);
    }
    EXPECT_FALSE(std::filesystem::exists(MessageFilePath(folder.path(), 1)));
    // is_empty throws for a missing folder, so this also needs the temporary folder to exist.
    EXPECT_TRUE(std::filesystem::is_empty(TemporaryFolderOf(folder.path()))) << "a temporary file stayed";
}

} // namespace

TEST(SpooledMessageNumbers, AreTheNamesWrittenForNumbersInTheRangeAscending) {
    TempFolder folder;
    // Only a decimal number without sign or leading zeros counts, in exactly this spelling and
    // case. 2147483647 is the highest 32-bit number, so email2147483648.msg is one too high.
    for (const char* name : {"email1.msg", "email3.msg", "email10.msg", "email2147483647.msg",
                             // not names the spool writes, or out of the range asked for
                             "email007.msg", "email-4.msg", "email+5.msg", "email.msg", "email6.msg.tmp1",
                             "email2147483648.msg", "emailx.msg", "Email8.msg", "msgno.txt", "email11.msg"})
        WriteBytes(folder.file(name), "0\r\n");
    // A folder of a fitting name is listed too: the name decides, not whether it can be read as a
    // message.
    std::filesystem::create_directory(folder.file("email4.msg"));
    // Both ends belong to the range: 10 is listed and 11 is not.
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 1, 10), (std::vector<std::int32_t>{1, 3, 4, 10}));
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 3, 3), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 11, 2147483647),
              (std::vector<std::int32_t>{11, 2147483647}));
    EXPECT_TRUE(SpooledMessageNumbers(folder.path(), 5, 2).empty()) << "an empty range";
    // The numbers near the start are looked up, the far ones found by a scan: both together.
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 1, 2147483647),
              (std::vector<std::int32_t>{1, 3, 4, 10, 11, 2147483647}));
    // The fourth argument caps how many numbers come back, counted from the lowest: of 1, 3, 4 and
    // 10 it leaves 1 and 3.
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 1, 10, 2), (std::vector<std::int32_t>{1, 3}))
        << "the lowest two";
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 4, 2147483647, 3), (std::vector<std::int32_t>{4, 10, 11}));
    EXPECT_EQ(SpooledMessageNumbers(folder.path(), 12, 2147483647, 1),
              (std::vector<std::int32_t>{2147483647}))
        << "the lowest beyond the numbers looked up";
    // In the folder's order, where a scan finds them; the same numbers.
    for (const auto& [first, last] : {std::pair{1, 10}, std::pair{1, 2147483647}, std::pair{4, 2147483647}}) {
        // StoredMessageNumbers promises no order, so its result is sorted before the two are
        // compared.
        std::vector<std::int32_t> stored = StoredMessageNumbers(folder.path(), first, last);
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, SpooledMessageNumbers(folder.path(), first, last)) << first << " to " << last;
    }
}

TEST(SpooledMessageNumbers, AFolderThatCannotBeReadIsAnIoError) {
    TempFolder folder;
    EXPECT_THROW(SpooledMessageNumbers(folder.file("missing"), 1, 3), platform::InOutError);
}

TEST(Counter, ThatIsNoRegularFileIsAnErrorNotAnEmptySpool) {
    // A plain open of a FIFO for reading waits until a writer comes. None comes here, so
    // ReadCounter has to refuse the FIFO without such a wait, or the test would hang.
    for (const bool fifo : {false, true}) {
        TempFolder folder;
        const std::string path = CounterFilePath(folder.path());
        if (fifo)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(path);
        try {
            ReadCounter(folder.path());
            ADD_FAILURE() << "read as a counter";
        } catch (const platform::InOutError& error) {
            EXPECT_EQ(error.path(), path);
            EXPECT_EQ(error.code(), fifo ? EINVAL : EISDIR);
        }
    }
}

TEST(AbandonedTemporaryFiles, OfTheSpoolGoWhenTheirWriterIsGone) {
    TempFolder folder;
    const std::string temporary = TemporaryFolderOf(folder.path());
    // These end in ".tmp" and a number, with a name before it, and no process holds their lock.
    const std::vector<std::string> abandoned = {"msgno.txt.tmp123", "email5.msg.tmp9", "incoming.tmp77"};
    // Not temporary files of a writer.
    const std::vector<std::string> kept = {"msgno.txt.tmpx", "msgno.txt.tmp", ".tmp12", "notes.txt"};
    for (const auto& names : {abandoned, kept})
        for (const std::string& name : names)
            WriteBytes(temporary + "/" + name, "x\r\n");
    // The spool itself is no place for temporary files.
    WriteBytes(folder.file("email6.msg.tmp5"), "x\r\n");

    // A hand-off of another process that is still reading its message in.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The child keeps this writer alive through pause(), so its temporary file stays open and
        // locked while the parent cleans up.
        platform::TextFileWriter incoming(folder.file("incoming"),
                                          platform::TextFileWriter::Mode::ReplaceAtomically, temporary);
        incoming.writeLine("growing");
        ::pause();
        // _exit skips destructors, so the child's copy of the TempFolder cannot act on the folder
        // the parent still uses.
        _exit(0);
    }
    // The temporary file's name ends in its writer's process id, which the parent knows from
    // fork().
    const std::string growing = temporary + "/incoming.tmp" + std::to_string(writer);
    // Up to 5000 tries a millisecond apart, so at least five seconds before the test gives up.
    for (int i = 0; i < 5000 && !lockedByAnother(growing); ++i)
        ::usleep(1000);
    ASSERT_TRUE(lockedByAnother(growing)) << "the writer never locked " << growing;

    // The first clean-up runs while the child lives: the unlocked files must go and the locked one
    // must stay.
    RemoveAbandonedTemporaryFiles(folder.path());
    EXPECT_TRUE(std::filesystem::exists(growing)) << "a live writer's file went";
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    for (const std::string& name : abandoned)
        EXPECT_FALSE(std::filesystem::exists(temporary + "/" + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(temporary + "/" + name)) << name;
    EXPECT_TRUE(std::filesystem::exists(folder.file("email6.msg.tmp5")));

    // SIGKILL let the child remove nothing, and its lock ended with it. After waitpid the file is
    // therefore abandoned like the others, and a second clean-up takes it.
    RemoveAbandonedTemporaryFiles(folder.path());
    EXPECT_FALSE(std::filesystem::exists(growing)) << "the killed writer's file stays";
}

TEST(WaitUntilNotBusy, GivesUpWithTheFilesPathOnceItWasHeldTooLong) {
    TempFolder folder;
    const std::string path = CounterFilePath(folder.path());
    WriteBytes(path, "1\r\n");
    ChildProcess holder({PVX_PROCESS_HELPER, "open", path});
    // The helper reports that it has the file open; only then does the clock start, so the whole
    // measured time falls into the hold.
    ASSERT_EQ(holder.readLine(), "open");
    const auto start = std::chrono::steady_clock::now();
    try {
        WaitUntilNotBusy(path);
        ADD_FAILURE() << "did not wait";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.code(), EBUSY);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, platform::BusyWaitLimit)
        << "gave up before the limit";
    holder.closeInput();
    EXPECT_EQ(holder.wait(), 0);
    // With the holder gone the same call must return without an error.
    WaitUntilNotBusy(path);
}
