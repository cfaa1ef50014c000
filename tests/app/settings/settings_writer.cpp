// Writes one of the two settings files the way the window does, for a test that watches the
// system calls: "cfg PATH" writes "Plovix.cfg" with the starting look, "lng PATH TEXT" replaces
// the language file's bytes.
#include "app/settings/settings_lines.h"
#include "platform/core/file_bytes.h"
#include "platform/core/inout_error.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string kind = argc > 2 ? argv[1] : "";
    try {
        if (kind == "cfg" && argc == 3) {
            WriteSettingsFile(argv[2], WindowSettings{});
            return 0;
        }
        if (kind == "lng" && argc == 4) {
            platform::ReplaceFileBytes(argv[2], argv[3]);
            return 0;
        }
    } catch (const platform::InOutError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s cfg PATH | lng PATH TEXT\n", argv[0]);
    return 64;
}
