/*
 * Prints the status report one part at a time, the spool first, then the display instance, then
 * the display. The display part comes last because ExecProgram puts the window program in the
 * place of this process, so nothing after a successful exec would run. An unreadable spool becomes
 * text on its own line, and the parts after it are still reported.
 */
#include "app/status_report.h"

#include "app/spool/lock_names.h"
#include "app/spool/waiting_messages.h"
#include "app/window_arguments.h"
#include "app/window_start.h"
#include "platform/core/detach.h"
#include "platform/core/file_bytes.h"
#include "platform/core/inout_error.h"
#include "platform/core/lock_probe.h"
#include "platform/core/whole_number.h"

#include <cstdint>
#include <cstdio>

namespace {

void reportWaitingMessages(const std::string& folder) {
    try {
        const WaitingMessages waiting = LookAtWaitingMessages(folder);
        std::printf("messages waiting: %zu (counter %d)\n", waiting.numbers.size(),
                    static_cast<int>(waiting.counter));
    } catch (const platform::InOutError& error) {
        std::printf("messages waiting: unknown: %s\n", error.what());
    }
}

void reportDisplayInstance(const std::string& folder) {
    const std::string lock = LockFilePath(folder, InstanceMutexName);
    if (!platform::IsMutexHeld(lock)) {
        std::printf("display instance: none (the next delivery or --show opens the window)\n");
        return;
    }
    // The lock file's text counts as a pid only when it parses as a whole number above 0;
    // otherwise the line without a number is printed, since the held mutex alone proves the
    // instance.
    std::int32_t pid = 0;
    try {
        if (platform::ParseWholeNumber(platform::ReadFileBytes(lock), pid) && pid > 0) {
            std::printf("display instance: running, process %d\n", static_cast<int>(pid));
            return;
        }
    } catch (const platform::InOutError&) {
        // Held all the same; only the note of who holds it cannot be read.
    }
    std::printf("display instance: running\n");
}

} // namespace

int ReportStatus(const std::string& folder) {
    std::printf("program folder: %s\n", folder.c_str());
    reportWaitingMessages(folder);
    reportDisplayInstance(folder);
    if (!DisplayAvailable()) {
        std::printf("display: %s\n", NoDisplayInEnvironment);
        return 0;
    }
    // Text still in the stdio buffer is lost when exec replaces the process, so without this the
    // lines above could vanish when standard output is a pipe or a file.
    std::fflush(stdout);
    try {
        platform::ExecProgram(folder + "/" PLOVIX_WINDOW_PROGRAM, {PLOVIX_PROBE_DISPLAY_OPTION});
    } catch (const platform::InOutError& error) {
        // Reached only when the exec raised: this process is then still itself and finishes the
        // report.
        std::printf("display: cannot tell: %s\n", error.what());
    }
    return 0;
}
