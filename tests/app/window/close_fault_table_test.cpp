// Every file call of the window's close and of a language pick failed in turn, in-process with the
// fault injector linked in: for each kind of call, each of its calls in a clean run, and each
// errno of the table. A failed close keeps the window open with its dialog, loses no message that
// the list never showed, and the next close ends with exactly the kept messages; a failed
// language pick leaves the file old or new and whole and the captions as they were.
#include "app/settings/language_file.h"
#include "app/settings/settings_lines.h"
#include "app/spool/spool_files.h"
#include "app/window/pvx_u1.h"
#include "platform/core/process_messages.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/toolkit_messages.h"
#include "tests/platform/fault_injector.h"
#include "tests/platform/temp_folder.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#ifndef PVX_FAULT_SAMPLE
#define PVX_FAULT_SAMPLE 1
#endif

namespace {

namespace fs = std::filesystem;

constexpr int tableErrnos[] = {ENOSPC, EIO, EACCES, EINTR};

std::string spooled(std::int32_t n) {
    return "-1\r\nFrom: a@example.org\r\nSubject: message " + std::to_string(n) + "\r\n\r\nbody\r\n";
}

struct Row {
    std::string call;
    int err;
    int index;
};

std::string describe(const Row& row) {
    return row.call + " #" + std::to_string(row.index) + " " + std::strerror(row.err);
}

// One window in a program folder of its own, set up the same way for every case.
class Stage {
  public:
    virtual ~Stage() = default;
    // Sets the folder up and opens the window, with the injector off.
    virtual void prepare(TempFolder& folder, std::vector<std::string>& errors) = 0;
    // The step that the faults hit.
    virtual void act() = 0;
    // What broke after the step, given whether a fault was made; empty when nothing did.
    virtual std::string check(const std::vector<std::string>& errors, bool faulted) = 0;
};

// The display instance has listed messages 1 to 3; 4 and 5 came after its last poll.
class CloseStage : public Stage {
  public:
    void prepare(TempFolder& folder, std::vector<std::string>& errors) override {
        folder_ = folder.path();
        for (std::int32_t n = 1; n <= 3; ++n)
            WriteBytes(MessageFilePath(folder_, n), spooled(n));
        WriteCounter(folder_, 3);
        StartupState state;
        state.folder = folder_;
        state.args = {"/tmp/message.eml"};
        state.displayInstance = true;
        state.closeInstanceMutex = [this] { ++mutexClosed_; };
        form_ = std::make_unique<TForm1>(state);
        form_->show();
        // On a loaded machine a poll's time runs out after its first message: each poll lists one
        // message at least, so three list all three.
        for (int poll = 0; poll < 3 && form_->ListView1->topLevelItemCount() < 3; ++poll)
            form_->Timer1Timer(form_->Timer1);
        if (form_->ListView1->topLevelItemCount() != 3) errors.push_back("the poll did not list 3 rows");
        for (std::int32_t n = 4; n <= 5; ++n)
            WriteBytes(MessageFilePath(folder_, n), spooled(n));
        WriteCounter(folder_, 5);
    }
    void act() override { closed_ = form_->close(); }
    std::string check(const std::vector<std::string>& errors, bool faulted) override {
        std::ostringstream broken;
        const std::map<std::int32_t, std::string> kept{{1, spooled(4)}, {2, spooled(5)}};
        if (closed_) {
            if (!errors.empty()) broken << "closed with an error shown: " << errors[0] << "; ";
            if (files() != kept) broken << "the closed spool is not exactly messages 4 and 5 as 1 and 2; ";
            if (counter() != "2\r\n") broken << "the counter is not 2; ";
            if (mutexClosed_ != 1) broken << "the instance mutex was not given up once; ";
            if (!settingsWhole()) broken << "Plovix.cfg is not whole; ";
            return broken.str();
        }
        if (!faulted) broken << "the close failed without a fault; ";
        if (errors.empty()) broken << "a failed close showed no dialog; ";
        if (!form_->isVisible()) broken << "a failed close hid the window; ";
        if (form_->Timer1->isActive()) broken << "a failed close left the poll running; ";
        // No message that the list never showed is lost.
        for (std::int32_t n = 4; n <= 5; ++n) {
            bool found = false;
            for (const auto& [number, bytes] : files())
                found = found || bytes == spooled(n);
            if (!found) broken << "message " << n << " was lost; ";
        }
        // The next close, without faults, goes on from where this one stopped.
        if (!form_->close()) broken << "the next close failed too: " << errors.back() << "; ";
        if (files() != kept) broken << "after the next close the spool is not exactly messages 4 and 5; ";
        if (counter() != "2\r\n") broken << "after the next close the counter is not 2; ";
        if (!settingsWhole()) broken << "Plovix.cfg is not whole after the next close; ";
        return broken.str();
    }

  private:
    std::map<std::int32_t, std::string> files() const {
        std::map<std::int32_t, std::string> found;
        for (std::int32_t n = 1; n <= 5; ++n)
            if (fs::exists(MessageFilePath(folder_, n))) found[n] = ReadBytes(MessageFilePath(folder_, n));
        return found;
    }
    std::string counter() const { return ReadBytes(CounterFilePath(folder_)); }
    bool settingsWhole() const {
        const std::string bytes = ReadBytes(SettingsFilePath(folder_));
        std::size_t lines = 0;
        for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
            ++lines;
        return bytes.ends_with("\r\n") && lines == 36;
    }

    std::string folder_;
    std::unique_ptr<TForm1> form_;
    int mutexClosed_ = 0;
    bool closed_ = false;
};

// The shipped language file with a second language; the window shows English and the user picks
// the other one.
class LanguageStage : public Stage {
  public:
    void prepare(TempFolder& folder, std::vector<std::string>& errors) override {
        path_ = LanguageFilePath(folder.path());
        before_ = ReadBytes(PVX_DIST_FOLDER "/Plovix.lng") +
                  "[Other]\r\nForm1Note1Caption=Other note\r\nPANEL_TEXT=%s other\r\n";
        WriteBytes(path_, before_);
        form_ = std::make_unique<TForm1>(RunWithoutArguments(folder.path()));
        form_->FormShow(form_.get());
        for (QAction* entry : form_->Language1->actions())
            if (entry->text() == QStringLiteral("Other")) other_ = entry;
        if (!other_) errors.push_back("no entry for the other language");
        captionBefore_ = form_->Note1->text();
    }
    // As the menu entry calls it: inside the guard that shows the error.
    void act() override {
        platform::Guarded([this] { form_->NyelvClick(other_); });
    }
    std::string check(const std::vector<std::string>& errors, bool faulted) override {
        std::ostringstream broken;
        const std::string now = ReadBytes(path_);
        const bool changed = now != before_;
        std::string expected = before_;
        expected.replace(expected.find("Actual=English"), 14, "Actual=Other");
        if (changed && now != expected) broken << "the language file is neither the old nor the new one; ";
        const bool captionChanged = form_->Note1->text() != captionBefore_;
        if (errors.empty()) {
            if (!changed || !captionChanged) broken << "a pick without an error did not take; ";
        } else {
            if (!faulted) broken << "the pick failed without a fault: " << errors[0] << "; ";
            if (captionChanged) broken << "a failed pick changed the captions; ";
        }
        return broken.str();
    }

  private:
    static StartupState RunWithoutArguments(const std::string& folder) {
        StartupState state;
        state.folder = folder;
        return state;
    }

    std::string path_;
    std::string before_;
    std::unique_ptr<TForm1> form_;
    QAction* other_ = nullptr;
    QString captionBefore_;
};

struct Scenario {
    const char* name;
    std::function<std::unique_ptr<Stage>()> make;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class WindowFaultTable : public ::testing::TestWithParam<Scenario> {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([this](const QString& text) { errors.push_back(text.toStdString()); });
        platform::SetMessagePump(platform::HandleToolkitMessages);
    }
    void TearDown() override {
        fault::Disarm();
        platform::SetMessagePump(nullptr);
        platform::SetErrorDialog({});
    }

    // Runs the step once with the fault armed; what broke.
    std::string runCase(const Row& row, std::map<std::string, int>* counts = nullptr) {
        errors.clear();
        TempFolder folder;
        std::unique_ptr<Stage> stage = GetParam().make();
        stage->prepare(folder, errors);
        if (!errors.empty()) return "the stage could not be set up: " + errors[0];
        fault::ArmFault(folder.path(), row.call, row.err, row.index);
        stage->act();
        fault::Disarm();
        if (counts) *counts = fault::CallCounts();
        std::string broken = stage->check(errors, fault::Injected());
        if (row.index > 0 && !fault::Injected()) broken += "the fault was never made; ";
        if (row.err == EINTR && !errors.empty())
            broken += "an interrupted call failed the step: " + errors[0] + "; ";
        return broken;
    }

    std::vector<std::string> errors;
};

TEST_P(WindowFaultTable, AFailingCallLeavesAStateTheNextTryMends) {
    std::map<std::string, int> counts;
    const std::string clean = runCase({"", 0, 0}, &counts);
    ASSERT_TRUE(clean.empty()) << clean;
    std::vector<Row> rows;
    for (const auto& [call, count] : counts)
        for (int index = 1; index <= count; ++index)
            for (const int err : tableErrnos)
                rows.push_back({call, err, index});
    ASSERT_GT(rows.size(), 20u) << "the injector saw almost none of the step's calls";
    std::size_t cases = 0;
    for (std::size_t i = 0; i < rows.size(); i += PVX_FAULT_SAMPLE, ++cases) {
        const std::string broken = runCase(rows[i]);
        EXPECT_TRUE(broken.empty()) << describe(rows[i]) << ": " << broken;
    }
    std::cout << GetParam().name << ": " << cases << " fault cases";
    if (cases != rows.size()) std::cout << " (every " << PVX_FAULT_SAMPLE << "th of " << rows.size() << ")";
    std::cout << std::endl;
}

const Scenario scenarios[] = {
    {"close", [] { return std::unique_ptr<Stage>(new CloseStage); }},
    {"language pick", [] { return std::unique_ptr<Stage>(new LanguageStage); }},
};

INSTANTIATE_TEST_SUITE_P(, WindowFaultTable, ::testing::ValuesIn(scenarios), [](const auto& info) {
    return std::string(info.param.name) == "close" ? std::string("Close") : std::string("LanguagePick");
});

} // namespace
