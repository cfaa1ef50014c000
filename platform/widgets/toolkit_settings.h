#pragma once
// Where the toolkit keeps settings of its own, such as the custom colors of a color picker: in
// the program folder, like every file the system writes, never under the user's home.
#include <string>

namespace platform {

// Call before the application object exists. Never fails.
void KeepToolkitSettingsIn(const std::string& folder);

} // namespace platform
