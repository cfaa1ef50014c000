// Times the display instance's first poll of a spool holding 1000 messages against `cat` of the
// same files, measured side by side in one run, alternating, and prints the ratio of the medians.
// The program folder is this program's own: it writes the spool there and removes it at the end.
// Then it prints the resident memory that 1000 rows take, with and without an icon, each measured
// in a fresh process of this program (the memory mode) whose program folder holds the icons.
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "platform/core/program_folder.h"
#include "platform/widgets/report_list.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MessageCountInSpool = 1000;
constexpr int Rounds = 15;

using Clock = std::chrono::steady_clock;

std::string spoolMessage(int n, int icon) {
    std::string text = std::to_string(icon) + "\r\n";
    text += "Return-Path: <sender" + std::to_string(n) + "@example.org>\r\n";
    text += "Received: from mail.example.org by mx.example.net; Tue, 22 Dec 2026 09:00:00 +0100\r\n";
    text += n % 3 == 0 ? "From: =?ISO-8859-1?Q?Ren=E9=20Dupont?= <rene@example.org>\r\n"
                       : "From: Anna Kovacs <anna@example.org>\r\n";
    text += n % 2 == 0 ? "Subject: =?windows-1250?B?UmU6IGhhdmkgamVsZW506XM=?=\r\n"
                       : "Subject: Re: quarterly report, draft " + std::to_string(n) + "\r\n";
    text +=
        "To: team@example.org\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-8859-1\r\n\r\n";
    for (int line = 0; line < 40; ++line)
        text += line % 5 == 0 ? "> quoted text of the earlier message, line " + std::to_string(line) + "\r\n"
                              : "Body text of the message, with some words to fill the line " +
                                    std::to_string(line) + "\r\n";
    return text;
}

void writeSpool(const std::string& folder, int (*iconOf)(int), std::vector<std::string>& files) {
    for (int n = 1; n <= MessageCountInSpool; ++n) {
        files.push_back(folder + "/email" + std::to_string(n) + ".msg");
        std::ofstream(files.back(), std::ios::binary) << spoolMessage(n, iconOf(n));
    }
    std::ofstream(folder + "/msgno.txt", std::ios::binary) << MessageCountInSpool << "\r\n";
}

TForm1 displayInstance(const std::string& folder) {
    StartupState state;
    state.folder = folder;
    state.args = {"message.eml"};
    state.displayInstance = true;
    return TForm1(std::move(state));
}

long residentKilobytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The memory mode: the growth of resident memory over a first poll that lists 1000 rows, all with
// image 1 of the shipped icons or all without an icon.
int measureRows(const char* distFolder, bool withIcons) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "plovix-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    fs::copy(fs::path(distFolder) / "bmp", fs::path(folder) / "bmp", fs::copy_options::recursive);
    std::vector<std::string> files;
    writeSpool(
        folder, withIcons ? +[](int) { return 1; } : +[](int) { return 0; }, files);
    int rows = 0;
    long grown = 0;
    {
        TForm1 form = displayInstance(folder);
        form.Timer1->stop();
        const long before = residentKilobytes();
        form.Timer1Timer(form.Timer1);
        while (form.ListView1->topLevelItemCount() < MessageCountInSpool)
            QCoreApplication::processEvents();
        form.Timer1->stop();
        grown = residentKilobytes() - before;
        rows = form.ListView1->topLevelItemCount();
    }
    fs::remove_all(folder);
    std::printf("%ld %d\n", grown, rows);
    return rows == MessageCountInSpool ? 0 : 1;
}

// Runs this program in its memory mode and reads the kilobytes that the rows took.
double rowKilobytes(bool withIcons) {
    const std::string command =
        "/proc/" + std::to_string(::getpid()) + "/exe --rows " + (withIcons ? "icons" : "blank");
    FILE* child = ::popen(command.c_str(), "r");
    long grown = -1;
    int rows = 0;
    if (!child || std::fscanf(child, "%ld %d", &grown, &rows) != 2) grown = -1;
    if (child) ::pclose(child);
    return rows > 0 ? static_cast<double>(grown) * 1000.0 / rows : -1.0;
}

double timeCat(const std::vector<std::string>& files) {
    std::vector<char*> argv{const_cast<char*>("cat")};
    for (const std::string& f : files)
        argv.push_back(const_cast<char*>(f.c_str()));
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        execvp("cat", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return SecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--rows")
        return measureRows(PVX_DIST_FOLDER, std::string(argv[2]) == "icons");
    const std::string folder = platform::ProgramFolder();

    std::vector<std::string> files;
    writeSpool(
        folder, [](int n) { return n % 4; }, files);

    TForm1 form = displayInstance(folder);
    form.Timer1->stop();

    std::vector<double> poll, cat;
    for (int round = 0; round < Rounds; ++round) {
        form.ListView1->clear();
        LastShownNumber = 0;
        const auto start = Clock::now();
        form.Timer1Timer(form.Timer1);
        // A poll of many lists in slices, one after the other as the loop comes round.
        while (form.ListView1->topLevelItemCount() < MessageCountInSpool)
            QCoreApplication::processEvents();
        poll.push_back(SecondsSince(start));
        form.Timer1->stop();
        cat.push_back(timeCat(files));
    }
    const int rows = form.ListView1->topLevelItemCount();

    for (const std::string& f : files)
        ::unlink(f.c_str());
    ::unlink((folder + "/msgno.txt").c_str());

    std::printf("first poll of %d spooled messages: %.2f ms (%d rows)\n", MessageCountInSpool,
                Median(poll) * 1e3, rows);
    std::printf("cat of the same files:            %.2f ms\n", Median(cat) * 1e3);
    std::printf("ratio poll / cat: %.2f (target: 2 or less)\n", Median(poll) / Median(cat));

    const double withIcons = rowKilobytes(true);
    const double blank = rowKilobytes(false);
    std::printf("resident memory per 1000 rows with an icon:    %.0f KB\n", withIcons);
    std::printf("resident memory per 1000 rows without an icon: %.0f KB\n", blank);
    std::printf("ratio without / with: %.2f (target: 1.10 or less)\n", blank / withIcons);
    return rows == MessageCountInSpool && withIcons > 0 && blank > 0 ? 0 : 1;
}
