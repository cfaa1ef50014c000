/*
 * Builds the help, usage-error and version texts as strings and leaves the printing to the caller.
 * The full help begins with the same synopsis that a usage error shows, so both take their command
 * forms from one list. The lock names in the help come from the constants of lock_names.h and
 * follow a change there; the other file names and the options are plain text.
 */
#include "app/usage.h"

#include "app/spool/lock_names.h"

#include <algorithm>
#include <cstddef>

namespace {

// The column where the files' descriptions begin.
constexpr std::size_t DescriptionColumn = 47;

// Fills text with blanks up to DescriptionColumn and adds at least one blank to a text that
// reaches it: 10 characters grow to 47, 50 grow to 51. The new size is larger than the old one in
// both cases, so resize never cuts anything off.
std::string padded(std::string text) {
    text.resize(std::max(DescriptionColumn, text.size() + 1), ' ');
    return text;
}

} // namespace

std::string UsageSynopsis(const std::string& program) {
    std::string text;
    // Each form is appended directly to the program name and so brings its own leading blank. The
    // empty string is the run without arguments: its line holds the program name alone.
    const char* forms[] = {
        " MESSAGE-FILE [ICON-NUMBER]", " - [ICON-NUMBER]", " --show | --show-waiting", " --status", "",
        " -h | --help | --version",
    };
    bool first = true;
    for (const char* form : forms) {
        // The blanks are as wide as "usage: ", seven characters, so the program names stand under
        // each other: "usage: plovix - ..." would be followed by seven blanks and "plovix --show
        // ...".
        text += first ? "usage: " : "       ";
        text += program + form + "\n";
        first = false;
    }
    return text;
}

// The option and exit-status descriptions are fixed text: a change to what an option does or to a
// returned status has to be repeated here by hand.
std::string UsageText(const std::string& program, const std::string& folder) {
    // Columns inside the literals are aligned by hand: option descriptions begin after 18
    // characters, file descriptions after 47, the value of DescriptionColumn, so a change of that
    // constant needs the blanks in the literals changed too. Only the line with ErrorLockName is
    // padded at run time; with its two leading blanks, a name of more than 44 characters would
    // push "locks" to the right of the column.
    return UsageSynopsis(program) +
           "\n"
           "Hands a saved mail message over to the new-mail notifier: MESSAGE-FILE is its path\n"
           "(./-x for a file named -x), - reads it from standard input. ICON-NUMBER picks the icon\n"
           "of its row. The first run that finds no notifier window open shows one and returns at\n"
           "once; the window stays until it is closed, and closing it empties the spool.\n"
           "\n"
           "  --show          open the notifier window (the menu entry): it lists what waits in the\n"
           "                  spool and every message that arrives; an empty list when none waits\n"
           "  --show-waiting  the same, but only when messages wait, and without taking the\n"
           "                  keyboard (the autostart entry at login)\n"
           "  --status        print the program folder, how many messages wait, whether a window is\n"
           "                  open and whether the display of this environment can be reached\n"
           "  (none)          open the window with the saved settings, listing nothing; closing it\n"
           "                  empties the spool\n"
           "With a window open, --show and --show-waiting end at once and leave it as it is.\n"
           "\n"
           "From a mail filter: the run needs the desktop's DISPLAY (:0 on most desktops), and\n"
           "XAUTHORITY where the session keeps its X cookie elsewhere than ~/.Xauthority (Xwayland\n"
           "sessions, some display managers). Screen readers need the session bus, which the window\n"
           "finds by itself; set DBUS_SESSION_BUS_ADDRESS only where the session puts it elsewhere.\n"
           "A display that cannot be reached is one line on standard error, which the filter's log\n"
           "keeps (procmail's LOGFILE, maildrop's and fdm's logs); the message waits in the spool.\n"
           "Run plovix --status from the filter's environment to see whether a window can come.\n"
           "\n"
           "Exit status:\n"
           "  0  the message is in the spool (also when no display could show it: it waits there);\n"
           "     the window was closed or is open; --status, --help and --version\n"
           "  1  the message could not be handed over (the reason is on standard error), or a\n"
           "     window that was asked for could not be shown\n"
           "  2  usage error: an unknown option; nothing is handed over\n"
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

// Ends with its own newline, as the synopsis and the help do.
std::string VersionText() {
    return "plovix 6.0\n";
}
