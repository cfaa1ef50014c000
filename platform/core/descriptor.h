#pragma once
// The owner of an open file descriptor: it closes the descriptor when it goes, so no way out of a
// scope, an exception included, leaks one.
#include <utility>

namespace platform {

class Descriptor {
  public:
    Descriptor() = default;
    // Takes over fd; a negative fd owns nothing.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(fd_, -1); }
    // Closes now. False, with the close's errno, when the close reports an error (a write's last
    // error can show there); the descriptor is gone either way.
    bool close();

  private:
    void reset();

    int fd_ = -1;
};

} // namespace platform
