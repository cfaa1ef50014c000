#pragma once
// Starting the window program: in the foreground in place of this process, or detached (a session
// of its own, standard streams on /dev/null) so that the run that started it ends at once.
// Descriptors without close-on-exec go with the program. Raise InOutError when the program
// cannot be started.
#include "platform/core/descriptor.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// Starts path with args (argv[0] is path) detached; returns its process id.
pid_t StartDetached(const std::string& path, const std::vector<std::string>& args);

// Replaces this process by path with args; returns only by raising.
[[noreturn]] void ExecProgram(const std::string& path, const std::vector<std::string>& args);

// The pipe over which a started program tells its starter whether its display opened. Only the
// write end survives exec.
class ReportPipe {
  public:
    ReportPipe();

    int writeEnd() const { return write_.get(); }
    // Gives up this process's write end, then reads what the program sends until it closes its
    // end or ends; nullopt when that takes longer than limit.
    std::optional<std::string> readAll(std::chrono::milliseconds limit);

  private:
    Descriptor read_;
    Descriptor write_;
};

// Sends text over the write end of a report pipe and closes it; never fails (a starter that is
// gone no longer listens).
void SendReport(Descriptor pipe, std::string_view text);

} // namespace platform
