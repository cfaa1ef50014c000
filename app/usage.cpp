#include "app/usage.h"

#include "app/spool/lock_names.h"

#include <algorithm>
#include <cstddef>

namespace {

// The column where the files' descriptions begin.
constexpr std::size_t DescriptionColumn = 47;

std::string padded(std::string text) {
    text.resize(std::max(DescriptionColumn, text.size() + 1), ' ');
    return text;
}

} // namespace

std::string UsageText(const std::string& program, const std::string& folder) {
    return "usage: " + program +
           " MESSAGE-FILE [ICON-NUMBER]\n"
           "       " +
           program +
           " - [ICON-NUMBER]\n"
           "       " +
           program +
           "\n"
           "       " +
           program +
           " --help | --version\n"
           "\n"
           "Hands a saved mail message over to the new-mail notifier: MESSAGE-FILE is its path\n"
           "(./- for a file named -), - reads it from standard input. ICON-NUMBER picks the icon of\n"
           "its row. The first run that finds no notifier window open shows one and returns at once;\n"
           "the window stays until it is closed. Without arguments the window opens with the saved\n"
           "settings and lists nothing; closing it empties the spool.\n"
           "\n"
           "Exit status:\n"
           "  0  the message is in the spool (also when no display could show it: it waits there),\n"
           "     or the window without arguments was closed\n"
           "  1  the message could not be handed over (the reason is on standard error), or the\n"
           "     window without arguments could not be shown\n"
           "\n"
           "Files, all in the program folder " +
           folder +
           ":\n"
           "  msgno.txt, email<N>.msg                      the spool of new messages\n"
           "  " +
           std::string(SpoolLockName) + ", " + std::string(InstanceMutexName) + ",\n" +
           padded("  " + std::string(ErrorLockName)) + "locks (" + std::string(InstanceMutexName) +
           " holds the pid of\n"
           "                                               the window's process)\n"
           "  Plovix.cfg, Plovix.lng, bmp/list.txt         the window's look, texts and icons\n";
}

std::string VersionText() {
    return "plovix 6.0\n";
}
