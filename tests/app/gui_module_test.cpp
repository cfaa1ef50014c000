// The window module as the program entry loads it: one exported symbol, a run that has nothing to
// show returns at once, and a window run lasts until Escape closes the window.
#include "app/gui_entry.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <thread>

namespace {

class GuiModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        module = ::dlopen(PLOVIX_GUI_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << ::dlerror();
        run = reinterpret_cast<PlovixRunWindowFn>(::dlsym(module, PLOVIX_GUI_ENTRY_SYMBOL));
        ASSERT_NE(run, nullptr);
    }

    void* module = nullptr;
    PlovixRunWindowFn run = nullptr;
};

TEST_F(GuiModuleTest, ExportsOnlyTheEntry) {
    EXPECT_EQ(::dlsym(module, "Form1"), nullptr);
    EXPECT_EQ(::dlsym(module, "FormReady"), nullptr);
}

TEST_F(GuiModuleTest, DeliveringRunWithAnotherDisplayInstanceShowsNothing) {
    StartupState state;
    state.args = {"/tmp/message.txt"};
    state.messageCount = 4;
    char name[] = "plovix";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(run(1, argv, state), 0);
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "no application was created";
}

TEST_F(GuiModuleTest, WindowRunEndsWhenEscapeClosesTheWindow) {
    std::atomic<bool> checked{false};
    QString title, applicationName;
    // The module creates the application inside the call; once it exists, a queued call runs
    // on its thread inside the loop.
    std::thread closer([&] {
        while (!QCoreApplication::instance())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (!window->isVisible() || !window->windowHandle()) continue;
                    title = window->windowTitle();
                    applicationName = QCoreApplication::applicationName();
                    checked = true;
                    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
                }
            },
            Qt::QueuedConnection);
    });
    // The window's files go to a folder of this test's own.
    char folder[] = "/tmp/plovix-gui-module-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    StartupState state;
    state.folder = folder;
    char name[] = "plovix";
    char* argv[] = {name, nullptr};
    const int status = run(1, argv, state);
    closer.join();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(title, QStringLiteral("Plovix! v6.0"));
    EXPECT_EQ(applicationName, QStringLiteral("Plovix!"));
}

} // namespace
