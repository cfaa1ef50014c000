#pragma once
// Whether some process holds a named mutex, asked without taking it: a take, however short, would
// make a delivering run at that moment believe that a display instance runs. Never fails: a lock
// file that cannot be examined counts as free.
#include <string>

namespace platform {

bool IsMutexHeld(const std::string& path);

} // namespace platform
