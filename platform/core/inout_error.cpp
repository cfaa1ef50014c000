/*
 * Builds the message once and keeps path and reason in one shared block for all copies.
 */
#include "platform/core/inout_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
std::string describe(int code, const std::string& path, const std::string& reason) {
    return "I/O error " + std::to_string(code) + ": " + path + ": " + reason;
}
} // namespace

InOutError::InOutError(int code, std::string path, std::string reason)
    : std::runtime_error(describe(code, path, reason)), code_(code),
      details_(std::make_shared<const Details>(Details{std::move(path), std::move(reason)})) {}

void InOutError::raiseErrno(const std::string& path) {
    // Saved first, since building the strings for the exception may change errno.
    const int err = errno;
    throw InOutError(err, path, std::strerror(err));
}

} // namespace platform
