#pragma once
// A test program that is the display instance of a program folder of each test's own: it holds the
// instance mutex there, writes the spool directly, and makes the window as a delivering run that
// found no other makes it. Error boxes are collected into errors.
#include "app/spool/spool_files.h"
#include "app/window/pvx_u1.h"
#include "platform/core/named_mutex.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/report_list.h"
#include "tests/platform/temp_folder.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DisplayInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([this](const QString& text) { errors.push_back(text.toStdString()); });
        instance = platform::NamedMutex::tryCreate(folder + "/KestrovaPlovix");
        ASSERT_TRUE(instance.has_value());
    }
    void TearDown() override {
        form.reset();
        instance.reset();
        platform::SetErrorDialog({});
    }

    std::string messageFile(int n) const { return MessageFilePath(folder, n); }
    void writeCounter(std::size_t n) const {
        WriteBytes(CounterFilePath(folder), std::to_string(n) + "\r\n");
    }
    // Spool message n with the given bytes (icon line included), and the counter at n.
    void spool(int n, const std::string& bytes) const {
        WriteBytes(messageFile(n), bytes);
        writeCounter(n);
    }

    // The window of the display instance, not yet shown.
    void createDisplayInstance() {
        StartupState state;
        state.folder = folder;
        state.args = {"message.eml"};
        state.messageCount = 1;
        state.displayInstance = true;
        form = std::make_unique<TForm1>(std::move(state));
    }
    // The display instance, shown, after its first poll of what is spooled so far.
    void startDisplayInstance() {
        createDisplayInstance();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        tick();
    }
    void tick() { form->Timer1Timer(form->Timer1); }

    // Selects row (from 0) and runs the click handler, as a click on it does.
    void click(int row) {
        form->ListView1->setCurrentItem(form->ListView1->topLevelItem(row));
        platform::Guarded([this] { form->ListView1Click(form->ListView1); });
    }
    // The message pane's bytes.
    std::string shown() const { return form->Memo1->Text(); }
    bool spoolLockFree() const {
        return platform::NamedMutex::tryCreate(folder + "/KestrovaPlovixWrite").has_value();
    }

    TempFolder programFolder;
    const std::string folder = programFolder.path();
    std::optional<platform::NamedMutex> instance;
    std::vector<std::string> errors;
    std::unique_ptr<TForm1> form;
};
