#include "app/mime/mime_library.h"

#include <gmime/gmime.h>

#include <mutex>

namespace mime {

void EnsureMimeLibrary() {
    static std::once_flag once;
    // Kept for the life of the process: the window reads mail until it ends.
    std::call_once(once, [] { g_mime_init(); });
}

} // namespace mime
