/*
 * Maps the result of one close to 0 or -1.
 */
#include "platform/core/interrupted.h"

#include <unistd.h>

namespace platform {

int CloseDescriptor(int fd) {
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return -1;
}

} // namespace platform
