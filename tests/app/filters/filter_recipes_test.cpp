// The README's recipes for procmail, maildrop and fdm, run with the real filters: each delivers
// three messages into a mailbox and hands a copy of each to plovix, whose rows then show them.
// This test program is the display instance of a program folder of its own; a second case leaves
// the display instance to the filter's run, which must not keep the filter waiting.
#include "app/spool/spool_files.h"
#include "app/window/poller.h"
#include "app/window/pvx_u1.h"
#include "platform/core/named_mutex.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/report_list.h"
#include "tests/platform/child_process.h"
#include "tests/platform/file_size_limit.h"
#include "tests/platform/temp_folder.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The indented block of the README that starts with the comment line, without its indentation,
// up to the first empty line.
std::string readmeRecipe(const std::string& heading) {
    std::ifstream readme(PVX_README);
    std::string line, recipe;
    std::size_t indent = std::string::npos;
    while (std::getline(readme, line)) {
        if (indent == std::string::npos) {
            const std::size_t first = line.find_first_not_of(' ');
            if (first != std::string::npos && first >= 4 && line.substr(first) == heading) indent = first;
            continue;
        }
        if (line.empty()) break;
        recipe += line.substr(std::min(indent, line.size())) + "\n";
    }
    return recipe;
}

// The recipe with another display. Only the value of DISPLAY changes: procmail's ":0" starts a
// recipe.
std::string onDisplay(std::string recipe, const std::string& display) {
    for (const std::string setting : {"DISPLAY=:0", "DISPLAY=\":0"}) {
        for (std::size_t at = recipe.find(setting); at != std::string::npos;
             at = recipe.find(setting, at + 1))
            recipe.replace(at + setting.size() - 2, 2, display);
    }
    return recipe;
}

std::string thisDisplay() {
    return std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
}

// The recipe's display is this test's X server.
std::string onThisDisplay(const std::string& recipe) {
    return onDisplay(recipe, thisDisplay());
}

struct Filter {
    const char* name;
    const char* heading;
    int icon;
    // Where the filter keeps what its commands write on standard error; empty: its own.
    const char* log;
};

const Filter filters[] = {
    {"procmail", "# ~/.procmailrc", 1, ".procmail.log"},
    {"maildrop", "# ~/.mailfilter", 2, ".maildrop.log"},
    {"fdm", "# ~/.fdm.conf", 3, ""},
};

void PrintTo(const Filter& filter, std::ostream* out) {
    *out << filter.name;
}

// Mail as a delivery agent hands it to a filter: LF line ends.
std::string message(int n) {
    return "From: sender" + std::to_string(n) +
           "@example.org\nSubject: =?ISO-8859-1?Q?Gr=FC=DFe?= " + std::to_string(n) +
           "\nTo: me@example.org\n\nbody " + std::to_string(n) + "\n> quoted\n";
}

class FilterRecipesTest : public ::testing::TestWithParam<Filter> {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        fs::create_directories(home.file(".local/bin"));
        {
            // The window program with its debugging information is bigger than the test command
            // lets a test write.
            const BigFilesAllowed executables;
            fs::copy_file(PVX_PLOVIX, program.file("plovix"));
            fs::copy_file(PVX_WINDOW_PROGRAM, program.file("plovix-window"));
        }
        // As the install script lays it out: a link on the user's PATH.
        fs::create_symlink(program.file("plovix"), plovix());
    }
    void TearDown() override {
        form.reset();
        platform::SetErrorDialog({});
    }

    std::string plovix() const { return home.file(".local/bin/plovix"); }
    std::string mailbox() const { return home.file("mbox"); }

    // The filter's own files around the README's recipe: HOME in the test's folder, the
    // delivery into a mailbox there.
    ChildProcess runFilter(const Filter& filter, const std::string& recipe) {
        const std::string name = filter.name;
        std::vector<std::string> argv;
        if (name == "procmail") {
            WriteBytes(home.file("procmailrc"),
                       "HOME=" + home.path() + "\n" + recipe + "\n:0\n" + mailbox() + "\n");
            argv = {"/usr/bin/procmail", "-m", home.file("procmailrc")};
        } else if (name == "maildrop") {
            WriteBytes(home.file("mailfilter"),
                       "HOME=\"" + home.path() + "\"\n" + recipe + "\nto \"" + mailbox() + "\"\n");
            fs::permissions(home.file("mailfilter"), fs::perms::owner_read | fs::perms::owner_write);
            argv = {"/usr/bin/maildrop", home.file("mailfilter")};
        } else {
            WriteBytes(home.file("fdm.conf"), "account \"stdin\" disabled stdin\n" + recipe +
                                                  "action \"keep\" mbox \"" + mailbox() +
                                                  "\"\nmatch all action \"keep\"\n");
            argv = {"/usr/bin/fdm", "-m",    "-D",   "$plovix=" + plovix(), "-f", home.file("fdm.conf"),
                    "-a",           "stdin", "fetch"};
        }
        ChildOptions options;
        options.setEnvironment = {{"HOME", home.path()}};
        return ChildProcess(argv, options);
    }

    void deliverThrough(const Filter& filter, const std::string& recipe, int n) {
        ChildProcess run = runFilter(filter, recipe);
        ASSERT_TRUE(run.writeInput(message(n)));
        run.closeInput();
        // A filter that waited for the window would wait until it closes: far longer than this.
        for (int i = 0; i < 400 && run.running(); ++i)
            QTest::qWait(50);
        ASSERT_FALSE(run.running()) << filter.name << " is still waiting";
        ASSERT_EQ(run.wait(), 0) << run.errorOutput();
        // procmail's carbon copy runs in a clone of its own, which may still be handing the
        // message over when procmail has ended.
        const std::string spooled = MessageFilePath(program.path(), n);
        for (int i = 0; i < 400 && !fs::exists(spooled); ++i)
            QTest::qWait(50);
        ASSERT_TRUE(fs::exists(spooled)) << "message " << n << " never reached the spool";
    }

    // The display instance writes its process id into the instance lock file.
    pid_t displayInstancePid() const {
        std::ifstream lock(program.file("KestrovaPlovix"));
        long pid = 0;
        return (lock >> pid) ? static_cast<pid_t>(pid) : -1;
    }

    TempFolder home;
    TempFolder program;
    std::unique_ptr<TForm1> form;
};

TEST_P(FilterRecipesTest, DeliversIntoTheMailboxAndEveryMessageBecomesARow) {
    const Filter& filter = GetParam();
    const std::string recipe = onThisDisplay(readmeRecipe(filter.heading));
    ASSERT_FALSE(recipe.empty()) << "no recipe under " << filter.heading << " in the README";

    auto instance = platform::NamedMutex::tryCreate(program.file("KestrovaPlovix"));
    ASSERT_TRUE(instance.has_value());
    StartupState state;
    state.folder = program.path();
    state.args = {"-"};
    state.displayInstance = true;
    LastShownNumber = 0;
    form = std::make_unique<TForm1>(std::move(state));

    for (int n = 1; n <= 3; ++n)
        deliverThrough(filter, recipe, n);
    form->Timer1Timer(form->Timer1);

    const std::string delivered = ReadBytes(mailbox());
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(delivered.find("body " + std::to_string(n)), std::string::npos) << "message " << n;
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 3);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QTreeWidgetItem* row = form->ListView1->topLevelItem(n - 1);
        EXPECT_EQ(row->text(0).toStdString(), "sender" + std::to_string(n) + "@example.org");
        EXPECT_TRUE(row->text(1).startsWith(QStringLiteral("Gr"))) << row->text(1).toStdString();
        EXPECT_EQ(row->text(2).toStdString(), "me@example.org");
        EXPECT_EQ(ReadBytes(program.file("email" + std::to_string(n) + ".msg")).substr(0, 3),
                  std::to_string(filter.icon) + "\r\n");
    }
}

TEST_P(FilterRecipesTest, ARunThatBecomesTheDisplayInstanceNeverKeepsTheFilterWaiting) {
    const Filter& filter = GetParam();
    const std::string recipe = onThisDisplay(readmeRecipe(filter.heading));
    deliverThrough(filter, recipe, 1);
    pid_t shown = -1;
    for (int i = 0; i < 200 && shown <= 0; ++i) {
        QTest::qWait(50);
        shown = displayInstancePid();
    }
    ASSERT_GT(shown, 0) << "no display instance";
    EXPECT_EQ(::kill(shown, 0), 0);
    deliverThrough(filter, recipe, 2);
    EXPECT_EQ(displayInstancePid(), shown) << "still the one display instance";
    EXPECT_TRUE(ReadBytes(mailbox()).find("body 2") != std::string::npos);
    ::kill(shown, SIGTERM);
}

// A display that cannot be reached (here a screen this X server lacks): the filter still delivers,
// the message waits in the spool, and the run's one line is in the log the README names.
TEST_P(FilterRecipesTest, AnUnreachableDisplayIsOneLineInTheFiltersLogAndTheMessageWaits) {
    const Filter& filter = GetParam();
    const std::string unreachable = thisDisplay().substr(0, thisDisplay().find('.')) + ".7";
    ChildProcess run = runFilter(filter, onDisplay(readmeRecipe(filter.heading), unreachable));
    ASSERT_TRUE(run.writeInput(message(1)));
    run.closeInput();
    ASSERT_EQ(run.wait(), 0) << run.errorOutput();
    const std::string log = *filter.log ? ReadBytes(home.file(filter.log)) : run.errorOutput();
    const std::string line = "plovix: cannot open the X display \"" + unreachable +
                             "\": no such screen; message 1 waits in the spool\n";
    const auto at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("plovix:", at + 1), std::string::npos) << "more than one line: " << log;
    EXPECT_NE(ReadBytes(mailbox()).find("body 1"), std::string::npos);
    EXPECT_EQ(ReadBytes(program.file("msgno.txt")), "1\r\n");
    EXPECT_TRUE(fs::exists(program.file("email1.msg")));
    EXPECT_TRUE(platform::NamedMutex::tryCreate(program.file("KestrovaPlovix")).has_value())
        << "a display instance runs without a display";
}

INSTANTIATE_TEST_SUITE_P(, FilterRecipesTest, ::testing::ValuesIn(filters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
