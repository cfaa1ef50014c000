#pragma once
// The one layout of "Plovix.cfg" that the window writes, and the rules by which its keys are read.
// Writing raises platform::InOutError; reading never fails (a malformed value gives its default).
#include "app/settings/ini_file.h"
#include "app/settings/window_settings.h"

#include <cstdint>
#include <string>
#include <vector>

// folder + "/Plovix.cfg".
std::string SettingsFilePath(const std::string& folder);

// The 36 lines of the file, without their line ends, then an empty line, "[Mail]" and its one key
// when the settings hold a mail reading.
std::vector<std::string> SettingsLines(const WindowSettings& settings);

// Replaces the file at path with the lines, each ending in CR LF, mode 0600. A failure or a kill
// in the middle leaves the file that was there before.
void WriteSettingsFile(const std::string& path, const WindowSettings& settings);

// The window's look and geometry as the file gives them, each key by its rule or its default (the
// one table of keys that SettingsLines writes too); positions and extents are bounded far beyond
// any screen. A font name that the file leaves empty comes back empty: the pane keeps its face.
// "[Mail]" "MimeDecoding" gives a mail reading only where the file holds it: exactly 1 reads mail
// as MIME, any other value its encoded words.
WindowSettings ReadWindowSettings(const IniFile& file);

// The defaults of the keys that a file lacks.
inline constexpr TColor DefaultBackground = 16711680;
inline constexpr TColor DefaultFontColor = 65535;
inline constexpr std::int32_t DefaultFontSize = 10;
