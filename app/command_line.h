#pragma once
// What a command line of plovix asks for. Never fails: a command line it cannot take is a usage
// error with the reason. Qt-free, like everything on the delivering path.
#include <string>
#include <vector>

enum class Command {
    // Hand a message over: a path, or "-" for standard input, and an optional icon number.
    Deliver,
    // The window with the saved settings that lists nothing and empties the spool on close.
    WithoutArguments,
    Help,
    Version,
    // Tell where the program folder is, what waits, and whether a window can come.
    Status,
    // Become the display instance without handing a message over, even with an empty spool.
    Show,
    // The same, but only when messages wait; for the start of a session.
    ShowWaiting,
    UsageError,
};

struct CommandLine {
    Command command = Command::WithoutArguments;
    // The message path and the icon number for Deliver.
    std::vector<std::string> delivery;
    // What is wrong with a command line that is a usage error, one line.
    std::string problem;
};

// args are the arguments after the program's name. An option stands in the first place, and
// whatever follows it is ignored; any other first argument that begins with "-" (but "-" alone,
// standard input) is a usage error. "--" ends the options: what follows is a delivery.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
