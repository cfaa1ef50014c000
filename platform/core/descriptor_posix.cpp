/*
 * Closes through release(), which sets fd_ to -1 first, so no descriptor is closed twice.
 */
#include "platform/core/descriptor.h"
#include "platform/core/interrupted.h"

#include <unistd.h>

namespace platform {

bool Descriptor::close() {
    if (fd_ < 0) return true;
    return CloseDescriptor(release()) == 0;
}

void Descriptor::reset() {
    if (fd_ >= 0) CloseDescriptor(release());
}

} // namespace platform
