/*
 * Turns a WindowStart into the window program's command line and back. Options come first, each a
 * single argument, then a "--", then the run's own arguments unchanged. Both directions share the
 * name constants and must change together, because the parser rejects the whole line over one
 * option it does not know.
 */
#include "app/window_arguments.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

// The equals sign belongs to the name, so everything after the prefix is the value, even when that
// is empty or holds another equals sign.
constexpr std::string_view InstanceFd = "--instance-mutex-fd=";
constexpr std::string_view ErrorLockFd = "--error-lock-fd=";
constexpr std::string_view ReportFd = "--report-fd=";
constexpr std::string_view MessageCount = "--message-count=";
constexpr std::string_view ErrorCode = "--error-code=";
constexpr std::string_view ErrorPath = "--error-path=";
constexpr std::string_view ErrorReason = "--error-reason=";
constexpr std::string_view Activated = "--activated";
constexpr std::string_view EndOfOptions = "--";

// The whole text must be one number that fits the type: "12" passes, while "12x", " 12", "+12" and
// an empty text fail.
template <class Number> bool parseNumber(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

std::string option(std::string_view name, std::string_view value) {
    std::string text(name);
    text += value;
    return text;
}

} // namespace

std::vector<std::string> WindowArguments(const WindowStart& start) {
    const StartupState& state = start.state;
    std::vector<std::string> args{
        option(InstanceFd, std::to_string(start.instanceMutexFd)),
        option(ErrorLockFd, std::to_string(start.errorLockFd)),
        option(ReportFd, std::to_string(start.reportFd)),
        option(MessageCount, std::to_string(state.messageCount)),
    };
    // Any other value is not sent, and the parser then leaves firstShow at its default.
    if (state.firstShow == FirstShow::Activated) args.emplace_back(Activated);
    if (state.handOffError) {
        args.push_back(option(ErrorCode, std::to_string(state.handOffError->code())));
        args.push_back(option(ErrorPath, state.handOffError->path()));
        args.push_back(option(ErrorReason, state.handOffError->reason()));
    }
    // Written even when no arguments follow, since the parser refuses a line without it.
    args.emplace_back(EndOfOptions);
    args.insert(args.end(), state.args.begin(), state.args.end());
    return args;
}

std::optional<WindowStart> ParseWindowArguments(const std::vector<std::string>& args) {
    WindowStart start;
    std::optional<int> errorCode;
    std::string errorPath, errorReason;
    auto arg = args.begin();
    // Stops at the first "--", so later arguments may look like options: "--report-fd=5", "--",
    // "--report-fd=7" gives reportFd 5 and one run argument, "--report-fd=7".
    for (; arg != args.end() && *arg != EndOfOptions; ++arg) {
        const std::string_view text = *arg;
        auto value = [&](std::string_view name) { return text.substr(name.size()); };
        bool ok = true;
        if (text.starts_with(InstanceFd))
            ok = parseNumber(value(InstanceFd), start.instanceMutexFd);
        else if (text.starts_with(ErrorLockFd))
            ok = parseNumber(value(ErrorLockFd), start.errorLockFd);
        else if (text.starts_with(ReportFd))
            ok = parseNumber(value(ReportFd), start.reportFd);
        else if (text.starts_with(MessageCount))
            ok = parseNumber(value(MessageCount), start.state.messageCount);
        else if (text.starts_with(ErrorCode))
            ok = parseNumber(value(ErrorCode), errorCode.emplace());
        else if (text == Activated)
            start.state.firstShow = FirstShow::Activated;
        else if (text.starts_with(ErrorPath))
            errorPath = value(ErrorPath);
        else if (text.starts_with(ErrorReason))
            errorReason = value(ErrorReason);
        else
            ok = false;
        if (!ok) return std::nullopt;
    }
    if (arg == args.end()) return std::nullopt;
    start.state.args.assign(arg + 1, args.end());
    // Not sent as an option but derived: a run is the display instance exactly when it was given
    // the mutex descriptor.
    start.state.displayInstance = start.instanceMutexFd >= 0;
    // The code decides whether there is an error; a path or reason without it is dropped.
    if (errorCode) start.state.handOffError.emplace(*errorCode, errorPath, errorReason);
    return start;
}
