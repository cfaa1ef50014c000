// Finding the desktop session's bus for a window that a mail filter started: which sockets count
// and what the environment holds afterwards. A temporary folder stands for /run/user.
#include "platform/core/session_bus.h"
#include "tests/platform/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binds a socket at path, as a bus daemon does; the descriptor is not needed afterwards.
void makeSocket(const std::string& path) {
    // bind creates the socket file but not its folders, so these must exist first; a case may name
    // a user's folder that nothing has made yet.
    fs::create_directories(fs::path(path).parent_path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array. The strict comparison keeps one byte free, and since the
    // structure starts zeroed, the copied path ends in a zero although copy writes none.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    // The ASSERT macros return from this helper alone, so a caller runs on after a failure here,
    // though the test is already marked as failed. The socket's file stays after close until
    // somebody unlinks it, which is all the finder needs.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path;
    ::close(fd);
}

// Sets or removes an environment variable for one scope and puts it back afterwards.
class ScopedVariable {
  public:
    // Keeps the name as a bare pointer, so it must outlive the object; the tests pass string
    // literals. An empty optional removes the variable, while an empty string sets it to nothing.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that did not exist before is removed again instead of being left as an empty
    // string.
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, at a moment of its own.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The folders of one case: what XDG_RUNTIME_DIR may name, and the one standing for /run/user.
struct Folders {
    TempFolder runtime;
    TempFolder runUser;
    // The folder is named after the real user number, as under /run/user. TempFolder::file gives
    // the path here and makeSocket or the case itself creates the folder, so a case can also leave
    // it out.
    std::string userFolder() const { return runUser.file(std::to_string(::getuid())); }
};

// Which candidate the finder should return. The test turns it into a path, since the folders'
// names are not known before the case runs.
enum class Found { Runtime, RunUser, None };

struct FinderCase {
    const char* catches;
    // Fills the two folders before XDG_RUNTIME_DIR is set and the finder is called.
    std::function<void(const Folders&)> layOut;
    bool runtimeVariableSet;
    Found found;
};

// The cases cover the order of the two places first, then things that bear the right name without
// being a bus. In the first case both sockets exist, so only the order of preference decides.
const FinderCase finderCases[] = {
    {"the runtime folder's socket comes first",
     [](const Folders& f) {
         makeSocket(f.runtime.file("bus"));
         makeSocket(f.userFolder() + "/bus");
     },
     true, Found::Runtime},
    {"without XDG_RUNTIME_DIR the user's folder under /run/user",
     [](const Folders& f) { makeSocket(f.userFolder() + "/bus"); }, false, Found::RunUser},
    {"a runtime folder without a bus falls back to /run/user",
     [](const Folders& f) { makeSocket(f.userFolder() + "/bus"); }, true, Found::RunUser},
    {"no socket anywhere is no bus", [](const Folders&) {}, true, Found::None},
    {"a regular file named bus is no bus",
     [](const Folders& f) {
         // An empty file stands in both places, so the fallback cannot hide a wrong answer about
         // the first one.
         WriteBytes(f.runtime.file("bus"), "");
         fs::create_directories(f.userFolder());
         WriteBytes(f.userFolder() + "/bus", "");
     },
     true, Found::None},
    {"a folder named bus is no bus",
     [](const Folders& f) { fs::create_directories(f.userFolder() + "/bus"); }, false, Found::None},
    {"another user's number is not ours",
     [](const Folders& f) { makeSocket(f.runUser.file(std::to_string(::getuid() + 1)) + "/bus"); }, false,
     Found::None},
    {"a link to our own socket counts",
     [](const Folders& f) {
         // The link and its target both belong to the user who runs the test. The expected answer
         // is the path of the link, "bus", and not the path it leads to.
         makeSocket(f.runtime.file("real-bus"));
         fs::create_symlink(f.runtime.file("real-bus"), f.runtime.file("bus"));
     },
     true, Found::Runtime},
};

TEST(SessionBusTest, WhichSocketIsFound) {
    for (const FinderCase& c : finderCases) {
        SCOPED_TRACE(c.catches);
        // New folders for each case, so that a socket of one case cannot satisfy the next.
        const Folders folders;
        c.layOut(folders);
        // When the case wants no runtime folder, the variable is removed rather than left alone;
        // otherwise the real session of whoever runs the tests would be searched.
        const ScopedVariable runtime(
            "XDG_RUNTIME_DIR", c.runtimeVariableSet ? std::optional(folders.runtime.path()) : std::nullopt);
        const std::optional<std::string> found = platform::DesktopSessionBusSocket(folders.runUser.path());
        switch (c.found) {
        case Found::Runtime:
            EXPECT_EQ(found, folders.runtime.file("bus"));
            break;
        case Found::RunUser:
            EXPECT_EQ(found, folders.userFolder() + "/bus");
            break;
        case Found::None:
            EXPECT_EQ(found, std::nullopt);
            break;
        }
    }
}

// Runs check in a child that has become the unprivileged user "nobody", so that the sockets
// that root made belong to somebody else. Gives the child's exit status.
int asNobody(const std::function<bool()>& check) {
    // The child has its own copy of the process, so neither its change of user nor its setenv
    // reaches the tests that follow.
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // The group goes first: once the user number is no longer root's, setgid would be refused.
        // _exit leaves without running the destructors and exit handlers that the child inherited
        // from the test.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 0 means the check held, 1 that it did not, 2 that the child could not change its user, and 3
    // that it did not end by itself, for instance after a crash.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

TEST(SessionBusTest, ASocketOfAnotherUserIsNeverUsed) {
    if (::getuid() != 0) GTEST_SKIP() << "only root can make a socket that belongs to another user";
    Folders folders;
    makeSocket(folders.runtime.file("bus"));
    // The number is the one asNobody switches to, so this is the folder that the child takes for
    // its own under /run/user. Only the owner of the socket in it is wrong.
    const std::string nobodysFolder = folders.runUser.file("65534");
    makeSocket(nobodysFolder + "/bus");
    // Opens the folders to everybody. Without this, nobody might be unable to reach the sockets,
    // and the test would pass because of folder permissions instead of ownership.
    fs::permissions(folders.runtime.path(), fs::perms::all);
    fs::permissions(folders.runUser.path(), fs::perms::all);
    fs::permissions(nobodysFolder, fs::perms::all);
    const std::string runtimePath = folders.runtime.path();
    const std::string runUserPath = folders.runUser.path();
    // The variable is set inside the child. Both places then offer a socket of root's, and the
    // finder must refuse the two of them for the check to give true and the status 0.
    EXPECT_EQ(asNobody([&] {
                  ::setenv("XDG_RUNTIME_DIR", runtimePath.c_str(), 1);
                  return !platform::DesktopSessionBusSocket(runUserPath);
              }),
              0)
        << "root's sockets, in nobody's own folder too, are no bus for nobody";
}

struct EnvironmentCase {
    const char* catches;
    // nullopt removes the variable before the call, while "" sets it to an empty value; both are
    // to be treated as no bus.
    std::optional<std::string> before;
    bool socketThere;
    // The variable's value afterwards; "<socket>" stands for the found socket's address.
    std::optional<std::string> after;
};

// The first case has a socket waiting as well, so it shows that a named bus wins over one that
// could be found.
const EnvironmentCase environmentCases[] = {
    {"a bus that the environment names stays", "unix:path=/elsewhere", true, "unix:path=/elsewhere"},
    {"an empty name is no bus", "", true, "<socket>"},
    {"an unset name takes the desktop's bus", std::nullopt, true, "<socket>"},
    {"no bus leaves the variable unset", std::nullopt, false, std::nullopt},
};

TEST(SessionBusTest, WhatTheEnvironmentHoldsAfterwards) {
    for (const EnvironmentCase& c : environmentCases) {
        SCOPED_TRACE(c.catches);
        const Folders folders;
        if (c.socketThere) makeSocket(folders.userFolder() + "/bus");
        const ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
        // Its destructor also takes back what UseDesktopSessionBus puts into the environment, so
        // the next case starts from its own value.
        const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", c.before);
        platform::UseDesktopSessionBus(folders.runUser.path());
        const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // Keeps an unset variable apart from an empty one, which the last case depends on.
        const std::optional<std::string> after = value ? std::optional<std::string>(value) : std::nullopt;
        // An empty optional equals no string, so the last case goes to the other branch and is
        // compared with nullopt.
        if (c.after == "<socket>")
            EXPECT_EQ(after, "unix:path=" + folders.userFolder() + "/bus");
        else
            EXPECT_EQ(after, c.after);
    }
}

// In a D-Bus address the comma, the semicolon and the equals sign separate its parts, and other
// unusual bytes have to be escaped. The function is expected to give no address for such a path,
// nor for an empty one, instead of escaping it.
TEST(SessionBusTest, AnAddressNamesOnlyPathsItCanHoldUnescaped) {
    EXPECT_EQ(platform::BusAddressOfSocket("/run/user/1000/bus"), "unix:path=/run/user/1000/bus");
    for (const char* path : {"/run/my bus", "/run/a,b", "/run/a=b", "/run/a;b", "/run/\xC3\xA9", ""})
        EXPECT_EQ(platform::BusAddressOfSocket(path), std::nullopt) << path;
}

} // namespace
