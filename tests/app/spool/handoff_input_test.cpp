// Messages that do not come as a regular file: standard input with "-", a FIFO, /dev/stdin.
// They are taken in before the spool lock, so a slow writer holds up no other hand-off.
#include "app/spool/spool_files.h"
#include "platform/core/named_mutex.h"
#include "tests/app/spool/program_copy.h"
#include "tests/platform/file_size_limit.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Another process is the display instance, so every run only delivers.
class MessageInputTest : public ::testing::Test {
  protected:
    // The helper prints "held" once it has the instance mutex. Waiting for that line matters: a
    // run started earlier could take the mutex itself and become the display instance.
    void SetUp() override {
        display = std::make_unique<ChildProcess>(
            std::vector<std::string>{PVX_PROCESS_HELPER, "hold", program.file("KestrovaPlovix")});
        ASSERT_EQ(display->readLine(), "held");
    }

    // A "-" run given bytes on standard input; its exit status.
    int pipeIn(const std::string& bytes, const std::vector<std::string>& args = {"-"}) {
        // Closing the input is what tells the run that the message is over; without it the run
        // would go on reading and wait() would not return. The checks are EXPECT ones because
        // ASSERT cannot be used in a function that returns a value.
        ChildProcess run = program.start(args, Display::None);
        EXPECT_TRUE(run.writeInput(bytes));
        run.closeInput();
        const int status = run.wait();
        EXPECT_EQ(status, 0) << run.errorOutput();
        return status;
    }
    std::string spooled(int n) { return ReadBytes(MessageFilePath(program.folder(), n)); }
    // The message files and temporary files of the spool.
    std::vector<std::string> spoolFolder() {
        std::vector<std::string> names;
        for (const std::string& place : {program.folder(), program.file("tmp")})
            if (fs::is_directory(place))
                for (const auto& entry : fs::directory_iterator(place))
                    if (entry.path().filename().string().rfind("email", 0) == 0 ||
                        entry.path().filename().string().find(".tmp") != std::string::npos)
                        names.push_back(entry.path().string());
        // A directory is listed in no fixed order, so sorting makes the result repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are destroyed in reverse order, so the helper in display goes before the folder that
    // holds its lock file.
    ProgramCopy program{WindowProgram::Reporting};
    TempFolder messages;
    std::unique_ptr<ChildProcess> display;
};

struct PipedCase {
    const char* catches;
    std::string input;
    std::string spooled;
};

TEST_F(MessageInputTest, StandardInputIsSpooledWithALoneLfEndingALineToo) {
    // With "-" a line may end in CR LF, CR or LF, and each end is written as CR LF. So
    // "a\r\nb\rc\n" is three lines, and the "b" without an end in the third case gets one.
    const PipedCase cases[] = {
        {"LF-only lines become CR LF lines one by one", "From: a\nSubject: s\nTo: t\n\nbody\n",
         "2\r\nFrom: a\r\nSubject: s\r\nTo: t\r\n\r\nbody\r\n"},
        {"CR LF stays, lone CR becomes CR LF", "a\r\nb\rc\n", "2\r\na\r\nb\r\nc\r\n"},
        {"an empty line of LF LF stays empty", "h\n\n\nb", "2\r\nh\r\n\r\n\r\nb\r\n"},
        {"Ctrl-Z ends the message",
         "l1\nl2\x1a"
         "rest\n",
         "2\r\nl1\r\nl2\r\n"},
        {"empty input gives only the icon line", "", "2\r\n"},
    };
    // Each run draws the next number, so case n is found in message file n.
    int n = 0;
    for (const PipedCase& c : cases) {
        SCOPED_TRACE(c.catches);
        pipeIn(c.input, {"-", "2"});
        EXPECT_EQ(spooled(++n), c.spooled);
    }
    EXPECT_EQ(spoolFolder().size(), static_cast<size_t>(n)) << "a temporary file stayed";
}

TEST_F(MessageInputTest, ACrLfMessagePipedInGivesTheSameBytesAsByItsPath) {
    std::string message = "From: =?ISO-8859-1?Q?Ren=E9?= <r@x>\r\nSubject: s\r\n\r\n";
    for (int i = 0; i < 5000; ++i)
        message += "line " + std::to_string(i) + (i % 7 ? "\r\n" : "\r");
    WriteBytes(messages.file("m.eml"), message);
    ChildProcess byPath = program.start({messages.file("m.eml"), "4"}, Display::None);
    ASSERT_EQ(byPath.wait(), 0) << byPath.errorOutput();
    pipeIn(message, {"-", "4"});
    EXPECT_EQ(spooled(2), spooled(1));
    // The icon line adds 3 bytes and each of the 715 lone CRs gains an LF. The check also keeps
    // two equally cut-off files from passing as equal.
    EXPECT_GT(spooled(1).size(), message.size());
}

TEST_F(MessageInputTest, APathThatNamesAFifoOrStandardInputIsReadByTheFileRules) {
    const std::string fifo = messages.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ChildProcess fromFifo = program.start({fifo, "1"}, Display::None);
    {
        // Opening a FIFO for writing blocks until a reader has it open, so the run has to be
        // started first.
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string bytes = "From: f\nx\r\n";
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    EXPECT_EQ(fromFifo.wait(), 0) << fromFifo.errorOutput();
    // By the file rules a lone LF is ordinary text and stays as it is; with "-" the same bytes
    // would have CR LF after "f".
    EXPECT_EQ(spooled(1), "1\r\nFrom: f\nx\r\n");

    pipeIn("From: s\ny\r\n", {"/dev/stdin", "2"});
    EXPECT_EQ(spooled(2), "2\r\nFrom: s\ny\r\n");
}

TEST_F(MessageInputTest, StandardInputThatCannotBeReadIsAClearErrorAndDrawsNoNumber) {
    // Standard input is a folder: every read fails.
    ChildProcess run({"/bin/sh", "-c", "exec \"$0\" - 1 < /", program.file("plovix")});
    EXPECT_EQ(run.wait(), 1);
    const std::string error = run.errorOutput();
    EXPECT_NE(error.find("standard input"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    // No counter file means that the input is read before a number is drawn.
    EXPECT_FALSE(fs::exists(CounterFilePath(program.folder())));
    EXPECT_TRUE(spoolFolder().empty());
    EXPECT_TRUE(platform::NamedMutex::tryCreate(program.file("KestrovaPlovixWrite")).has_value());
}

TEST_F(MessageInputTest, ASlowWriterHoldsUpNoOtherHandOff) {
    constexpr int Others = 10;
    // A Linux pipe holds 64 KiB by default, so a piece this large cannot just lie in it unread.
    constexpr size_t Piece = 256 * 1024;
    std::string big = "From: big\nSubject: slow\n\n";
    while (big.size() < 10 * 1024 * 1024)
        big += "a line of the big message that comes in slowly through a pipe\n";
    // Its 10 MB are more than the test command lets a test write.
    ChildProcess slow = [&] {
        const BigFilesAllowed bigMessage;
        return program.start({"-", "7"}, Display::None);
    }();
    ASSERT_TRUE(slow.writeInput(big.substr(0, Piece)));

    WriteBytes(messages.file("m.eml"), "From: other\r\n\r\nbody\r\n");
    std::vector<std::unique_ptr<ChildProcess>> others;
    for (int i = 0; i < Others; ++i)
        others.push_back(
            std::make_unique<ChildProcess>(program.start({messages.file("m.eml")}, Display::None)));
    size_t sent = Piece;
    // The others end while the slow one still reads; the bound only keeps a fault from hanging the test.
    for (auto& other : others) {
        // Some 2,500 pieces of 4 KiB with 2 ms between them give the others at least 5 seconds in
        // all.
        while (other->running() && sent < big.size()) {
            ASSERT_TRUE(slow.writeInput(big.substr(sent, 4096)));
            sent += 4096;
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(other->wait(), 0) << other->errorOutput();
    }
    EXPECT_LT(sent, big.size()) << "the other hand-offs waited for the whole slow message";
    EXPECT_TRUE(slow.running());
    // The slow run draws its number only after its input has ended, so the others get 1 to 10 and
    // it gets 11.
    for (int n = 1; n <= Others; ++n)
        EXPECT_EQ(spooled(n), "-1\r\nFrom: other\r\n\r\nbody\r\n");

    ASSERT_TRUE(slow.writeInput(big.substr(sent)));
    slow.closeInput();
    EXPECT_EQ(slow.wait(), 0) << slow.errorOutput();
    std::string expected = "7\r\n";
    for (const char c : big)
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // A plain comparison keeps a failure from printing two texts of 10 MB.
    EXPECT_TRUE(spooled(Others + 1) == expected) << "the slow message is not whole";
}

} // namespace
