#include "platform/core/descriptor.h"

#include <unistd.h>

namespace platform {

bool Descriptor::close() {
    if (fd_ < 0) return true;
    return ::close(release()) == 0;
}

void Descriptor::reset() {
    if (fd_ >= 0) ::close(release());
}

} // namespace platform
