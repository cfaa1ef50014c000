/*
 * Sorts the argument list in three steps: an empty list gives the default CommandLine, a first
 * argument found in the option table picks its command, and what remains is either refused or
 * becomes a delivery.
 */
#include "app/command_line.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// Names are compared whole, so "--show" never matches "--show-waiting" and the order of entries
// does not matter.
constexpr std::array<std::pair<std::string_view, Command>, 7> Options{{
    {"-h", Command::Help},
    {"--help", Command::Help},
    {"--version", Command::Version},
    {"--status", Command::Status},
    {"--show", Command::Show},
    {"--show-waiting", Command::ShowWaiting},
    {"--", Command::Deliver},
}};

CommandLine usageError(std::string problem) {
    CommandLine line;
    line.command = Command::UsageError;
    line.problem = std::move(problem);
    return line;
}

CommandLine delivery(std::vector<std::string>::const_iterator first,
                     std::vector<std::string>::const_iterator last) {
    CommandLine line;
    line.command = Command::Deliver;
    line.delivery.assign(first, last);
    return line;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return {};
    const std::string& first = args.front();
    for (const auto& [name, command] : Options) {
        if (first != name) continue;
        if (command != Command::Deliver) {
            CommandLine line;
            line.command = command;
            return line;
        }
        // The size counts "--" itself: {"--", "-x"} has size 2 and delivers "-x".
        if (args.size() < 2) return usageError("a message file must follow --");
        return delivery(args.begin() + 1, args.end());
    }
    // A lone "-" has size 1 and passes on to the delivery.
    if (first.size() > 1 && first.front() == '-')
        return usageError("unknown option " + first + " (a message file of that name is given as ./" + first +
                          ")");
    return delivery(args.begin(), args.end());
}
