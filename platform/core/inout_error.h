#pragma once
// The input/output error of every file operation of the system.
// code: 106 for a word that is not a whole number, otherwise the errno of the failing call.
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

class InOutError : public std::runtime_error {
  public:
    static constexpr int InvalidNumericFormat = 106;

    InOutError(int code, std::string path, std::string reason);

    // Raises the error of the errno that the failing call left, for the file at path.
    [[noreturn]] static void raiseErrno(const std::string& path);

    int code() const { return code_; }
    const std::string& path() const { return details_->path; }
    const std::string& reason() const { return details_->reason; }

  private:
    // Shared, so that copying an error, as every throw may, cannot fail itself.
    struct Details {
        std::string path;
        std::string reason;
    };
    int code_;
    std::shared_ptr<const Details> details_;
};

} // namespace platform
