// The main of the tests that need a real X server with a window manager: starts Xvfb on a free
// display and openbox on it, runs the tests there, then ends both.
#include "tests/platform/x_server.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    pid_t xvfb = -1;
    const std::string display = StartXvfb(xvfb);
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        StopProgram(xvfb);
        return 1;
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const pid_t openbox = StartOpenbox();
    if (openbox < 0) {
        std::fprintf(stderr, "openbox did not manage windows within 90 s\n");
        StopProgram(xvfb);
        return 1;
    }

    int status = 1;
    {
        QApplication application(argc, argv);
        status = RUN_ALL_TESTS();
    }
    StopProgram(openbox);
    StopProgram(xvfb);
    return status;
}
