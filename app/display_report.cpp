/*
 * Asks DisplayProblem first and prints the outcome as one line; a problem shows in the text alone,
 * since the result is 0 either way.
 */
#include "app/display_report.h"

#include "platform/display/display_connection.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int ReportDisplay() {
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    // Unset and empty both become "", so neither counts as a chosen platform.
    const std::string chosen = platformName ? platformName : "";
    if (auto problem = platform::DisplayProblem()) {
        std::printf("display: %s\n", problem->c_str());
    } else if (!chosen.empty() && chosen != "xcb") {
        std::printf("display: the toolkit's platform \"%s\" (QT_QPA_PLATFORM), not tried\n", chosen.c_str());
    } else {
        const char* display = std::getenv("DISPLAY");
        std::printf("display: the X display \"%s\" can be reached\n", display ? display : "");
    }
    return 0;
}
