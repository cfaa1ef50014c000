// The display instance's first poll of 1000 real messages with MIME reading off and on, measured
// side by side in one run, alternating, with the ratio of the medians. The messages are the
// corpus of the MIME tests, taken in turn, each spooled as a delivery spools it; each reading has
// a program folder of its own, removed at the end.
#include "app/spool/spool_files.h"
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "platform/widgets/report_list.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int MessageCountInSpool = 1000;
constexpr int Rounds = 15;

std::vector<std::string> corpusMessages() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(PVX_MIME_CORPUS))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string makeFolder(const std::vector<std::string>& messages, const std::string& settings) {
    std::string folder = (fs::temp_directory_path() / "plovix-mime-poll-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return {};
    // As a delivery spools them: a mail with LF line ends keeps them, inside one line.
    for (int n = 1; n <= MessageCountInSpool; ++n)
        SpoolMessage(messages[static_cast<std::size_t>(n - 1) % messages.size()], 1,
                     folder + "/email" + std::to_string(n) + ".msg");
    std::ofstream(folder + "/msgno.txt", std::ios::binary) << MessageCountInSpool << "\r\n";
    std::ofstream(folder + "/Plovix.cfg", std::ios::binary) << settings;
    return folder;
}

std::unique_ptr<TForm1> displayInstance(const std::string& folder) {
    StartupState state;
    state.folder = folder;
    state.args = {"message.eml"};
    state.displayInstance = true;
    auto form = std::make_unique<TForm1>(std::move(state));
    form->Timer1->stop();
    return form;
}

// The first poll of the form's spool, from an empty list, in seconds: every slice of it, since a
// poll of many messages lists them a slice at a time.
double firstPoll(TForm1& form) {
    form.ListView1->clear();
    LastShownNumber = 0;
    const auto start = Clock::now();
    do {
        form.Timer1Timer(form.Timer1);
    } while (LastShownNumber < MessageCountInSpool);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    form.Timer1->stop();
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::vector<std::string> messages = corpusMessages();
    if (messages.empty()) return 1;
    // The starter settings, which turn MIME reading on, and the same without their "[Mail]".
    std::ostringstream starter;
    starter << std::ifstream(PVX_STARTER_SETTINGS, std::ios::binary).rdbuf();
    const std::string on = starter.str();
    const std::string off = on.substr(0, on.find("\r\n[Mail]"));
    const std::string offFolder = makeFolder(messages, off);
    const std::string onFolder = makeFolder(messages, on);
    int rows = 0;
    {
        const std::unique_ptr<TForm1> off = displayInstance(offFolder);
        const std::unique_ptr<TForm1> on = displayInstance(onFolder);
        std::vector<double> offTimes, onTimes;
        for (int round = 0; round < Rounds; ++round) {
            // Alternate the order, so that neither always runs with the other's caches warm.
            if (round % 2 == 0) {
                offTimes.push_back(firstPoll(*off));
                onTimes.push_back(firstPoll(*on));
            } else {
                onTimes.push_back(firstPoll(*on));
                offTimes.push_back(firstPoll(*off));
            }
        }
        rows = std::min(off->ListView1->topLevelItemCount(), on->ListView1->topLevelItemCount());
        std::printf("first poll of %d real messages (%zu different), MIME reading off: %.2f ms\n",
                    MessageCountInSpool, messages.size(), Median(offTimes) * 1e3);
        std::printf("the same, MIME reading on:                                  %.2f ms\n",
                    Median(onTimes) * 1e3);
        std::printf("ratio on / off: %.2f (target: 2 or less)\n", Median(onTimes) / Median(offTimes));
    }
    fs::remove_all(offFolder);
    fs::remove_all(onFolder);
    return rows == MessageCountInSpool ? 0 : 1;
}
