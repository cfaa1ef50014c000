// Text files that are not what they should be: no regular file, not ours to write, left behind by
// a killed writer; and the modes of the files the system creates.
#include "platform/core/inout_error.h"
#include "platform/core/replacement_file.h"
#include "platform/core/text_file.h"
#include "tests/platform/nobody.h"
#include "tests/platform/temp_folder.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Mode = platform::TextFileWriter::Mode;

// The mask drops the file type and keeps the permission bits together with set-user-ID,
// set-group-ID and sticky, so an unexpected special bit shows up too. If stat fails, the zeroed
// structure gives 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The InOutError that body raises; fails the test when it raises none.
std::optional<platform::InOutError> errorOf(const std::function<void()>& body) {
    // Any other kind of exception passes through and fails the test by itself.
    try {
        body();
    } catch (const platform::InOutError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return std::nullopt;
}

TEST(CreatedTextFile, IsPrivateWhateverTheUmask) {
    TempFolder folder;
    // Under this mask a file created with the usual 0666 would come out as 0644. Finding 0600
    // therefore shows that the writer asks for the private mode itself.
    const mode_t old = ::umask(022);
    for (const Mode mode : {Mode::Truncate, Mode::ReplaceAtomically}) {
        const std::string path = folder.file(mode == Mode::Truncate ? "Plovix.cfg" : "msgno.txt");
        platform::TextFileWriter writer(path, mode);
        writer.writeInteger(1);
        // Checked before commit, while the file exists under its temporary name, which is built
        // from the target's path and the writer's process number. Its contents must not be
        // readable by others during the writing either.
        if (mode == Mode::ReplaceAtomically) {
            EXPECT_EQ(modeOf(platform::TemporaryPathOf(path, ::getpid())), 0600u) << "the temporary file";
        }
        writer.commit();
        EXPECT_EQ(modeOf(path), 0600u) << path;
    }
    ::umask(old);
}

struct NotRegularCase {
    const char* catches;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*make)(const std::string& path);
    int code;
};

const NotRegularCase notRegularCases[] = {
    {"a folder", [](const std::string& path) { fs::create_directory(path); }, EISDIR},
    // Opening a FIFO for reading would wait for a writer that never comes.
    {"a FIFO without writer", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     EINVAL},
};

TEST(NotARegularFile, IsAnErrorWithItsPathAndNeverAWait) {
    for (const NotRegularCase& c : notRegularCases) {
        SCOPED_TRACE(c.catches);
        TempFolder folder;
        const std::string path = folder.file("msgno.txt");
        c.make(path);
        // The second use only opens the text and reads no line, so the error has to come from
        // OpenTextFile itself. For the writer, the error may come at any step up to commit.
        const std::pair<const char*, std::function<void()>> uses[] = {
            {"read whole", [&] { platform::ReadTextFile(path); }},
            {"pulled", [&] { platform::OpenTextFile(path); }},
            {"replaced", [&] {
                 platform::TextFileWriter writer(path, Mode::ReplaceAtomically);
                 writer.writeInteger(1);
                 writer.commit();
             }}};
        for (const auto& [use, body] : uses) {
            const auto error = errorOf(body);
            // An assertion and not an expectation, because the next lines look into the error.
            ASSERT_TRUE(error) << use;
            EXPECT_EQ(error->code(), c.code) << use;
            EXPECT_EQ(error->path(), path) << use;
        }
        // The whole folder is compared, so a temporary file left by the third use would be seen
        // under whatever name it has.
        EXPECT_EQ(FileNamesIn(folder.path()), std::vector<std::string>{"msgno.txt"})
            << "no temporary file stays";
        // The object must still be there and still be special: an atomic replacement that went
        // through would have left a regular file in its place.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path)) && !fs::is_regular_file(path)) << "replaced";
    }
}

TEST(NotARegularFile, TruncatingAFifoFailsAtOnce) {
    TempFolder folder;
    const std::string path = folder.file("Plovix.cfg");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A plain open for writing waits on a FIFO until a reader comes, so a blocking writer would
    // hang here. The test pins the path but not the code.
    const auto error = errorOf([&] { platform::TextFileWriter writer(path, Mode::Truncate); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path(), path);
}

// Runs body in a child process as the user nobody (when this test runs as root) and returns its
// exit status; the folder becomes nobody's, as a user's own program folder is.
int asUnprivilegedUser(const std::string& folder, const std::function<int()>& body) {
    // Without the change of owner, nobody could be refused for want of write access to the folder,
    // and the file's own mode would not be what is tested.
    if (::geteuid() == 0 && ::chown(folder.c_str(), Nobody, Nobody) != 0) return 100;
    const pid_t child = ::fork();
    if (child == 0) {
        // The child is still root at this point, so it gives up the group first, while it may.
        // Setting the real, effective and saved numbers together leaves no way back to root.
        if (::geteuid() == 0 &&
            (::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0))
            _exit(101);
        // The body's result becomes the exit status. _exit skips the inherited destructors, so the
        // child does not clean up objects that the parent still uses.
        _exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A death by signal is reported as shells do it: signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(AFileThisUserMayNotWrite, RaisesTheErrorWithItsPathInsteadOfBeingReplaced) {
    TempFolder folder;
    const std::string path = folder.file("msgno.txt");
    WriteBytes(path, "4\r\n");
    // Mode 444 and, as root, another owner than the writer: the folder would let a rename replace it.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The folder is handed over after the file was written, so under root the file keeps root as
    // its owner while its folder belongs to the writer.
    const int status = asUnprivilegedUser(folder.path(), [&] {
        // Both outcomes must end as a number, because the parent sees nothing of the child but its
        // exit status.
        try {
            platform::TextFileWriter writer(path, Mode::ReplaceAtomically);
            writer.writeInteger(5);
            writer.commit();
            return 1;
        } catch (const platform::InOutError& error) {
            return error.code() == EACCES && error.path() == path ? 0 : 2;
        }
    });
    EXPECT_EQ(status, 0) << "1: replaced, 2: another error, 100+: could not become unprivileged";
    EXPECT_EQ(ReadBytes(path), "4\r\n");
    EXPECT_EQ(FileNamesIn(folder.path()), std::vector<std::string>{"msgno.txt"});
}

TEST(AbandonedTemporaryFile, GoesOnceItsWriterIsKilledAndStaysWhileItWrites) {
    TempFolder folder;
    const std::string path = folder.file("email1.msg");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::TextFileWriter writer(path, Mode::ReplaceAtomically);
        // The text is long so that the writer has something on disk, and SIGKILL lets no
        // destructor run that could remove the temporary file.
        writer.writeLine(std::string(100 * 1024, 'x'));
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The name holds the number of the process that wrote, hence the child's and not that of this
    // test.
    const std::string left = platform::TemporaryPathOf(path, child);
    ASSERT_TRUE(fs::exists(left)) << "the killed writer left nothing to clear";

    // A second writer stays open in this process, in the same folder, so that the two temporary
    // files differ in whether their writer is alive.
    platform::TextFileWriter live(folder.file("email2.msg"), Mode::ReplaceAtomically);
    live.writeLine("growing");
    const std::string growing = platform::TemporaryPathOf(folder.file("email2.msg"), ::getpid());
    // The answer is true just when the file was removed: false here for a file in use, and false
    // again below for one that no longer exists.
    EXPECT_FALSE(platform::RemoveAbandonedTemporaryFile(growing)) << "a live writer's file";
    EXPECT_TRUE(platform::RemoveAbandonedTemporaryFile(left));
    EXPECT_FALSE(platform::RemoveAbandonedTemporaryFile(left)) << "already gone";
    // email2.msg itself is not there yet, since its name appears with the commit.
    EXPECT_EQ(FileNamesIn(folder.path()), std::vector<std::string>{fs::path(growing).filename().string()});
    // The commit must still work after the attempt to remove its temporary file.
    live.commit();
    EXPECT_EQ(ReadBytes(folder.file("email2.msg")), "growing\r\n");
}

TEST(PulledText, IsReadOnlyAsFarAsTheLinesAskedFor) {
    size_t pulled = 0;
    platform::TextReader reader(
        [&pulled](std::string& text) {
            // Returning false ends the text. The limit of 100 MiB makes a reader that pulls
            // everything come to an end, so the test fails instead of running forever.
            if (pulled >= 100 * 1024 * 1024) return false;
            // The first piece is the 14 bytes of the number, the header line and the empty line;
            // each later one is 64 KiB of body without any line end.
            const std::string piece = pulled == 0 ? "1\r\nFrom: a\r\n\r\n" : std::string(64 * 1024, 'b');
            text += piece;
            pulled += piece.size();
            return true;
        },
        "head");
    EXPECT_EQ(reader.readInteger(), 1);
    EXPECT_EQ(reader.readLine(), "From: a");
    EXPECT_EQ(reader.readLine(), "");
    // Leaves room for some reading ahead: 14 bytes and three body pieces make 196622, below the
    // limit of 204800, while a fourth piece would go over it.
    EXPECT_LT(pulled, 200u * 1024) << "the body was read";
}

} // namespace
