#pragma once
// A system call that a signal interrupts is made again: an interruption is never a failure.
#include <cerrno>
#include <type_traits>

namespace platform {

// Makes the call until it ends other than interrupted (-1 or a null pointer with errno EINTR);
// gives that result, errno as the last call left it.
template <class Call> auto Uninterrupted(Call call) {
    for (;;) {
        const auto result = call();
        bool failed = false;
        if constexpr (std::is_pointer_v<decltype(result)>)
            failed = result == nullptr;
        else
            failed = result == -1;
        if (!failed || errno != EINTR) return result;
    }
}

// Closes the descriptor: 0, or -1 with errno. Linux has let go of the descriptor even when the
// close reports EINTR, so that is no failure and the close is never made again (the number may
// already be another file's).
int CloseDescriptor(int fd);

} // namespace platform
