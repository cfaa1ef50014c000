// Peak resident memory of a delivering run (by path and from standard input) and of the display
// instance's first poll, for a 100 MB message next to a 4 KB one, and of the poll of a message
// whose header holds one line of 500 MB, measured side by side in one run. The work is bounded:
// the copy goes in pieces, and the poll reads only the header, cut at its limit as it streams.
// `--quick` takes a header line of 50 MB.
#include "app/window/pvx_u1.h"
#include "bench/app/spool/bench_spool.h"
#include "platform/widgets/report_list.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A header block, then body lines up to about size bytes, written a line at a time.
void writeMessage(const std::string& path, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out << "From: Sender <sender@example.org>\r\nTo: you@example.org\r\nSubject: a large attachment\r\n\r\n";
    const std::string line =
        "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0NTY3\r\n";
    for (size_t written = 0; written < size; written += line.size())
        out << line;
}

// The display instance's first poll of the spool in folder, in this process.
int pollOnce(int argc, char** argv, const std::string& folder) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    StartupState state;
    state.folder = folder;
    state.args = {"message.eml"};
    state.displayInstance = true;
    TForm1 form(std::move(state));
    form.Timer1->stop();
    form.Timer1Timer(form.Timer1);
    return form.ListView1->topLevelItemCount() == 1 ? 0 : 1;
}

// A spool of one message whose Subject line holds size bytes.
void writeSpooledHeaderLine(const BenchProgramFolder& folder, size_t size) {
    std::ofstream out(folder.file("email1.msg"), std::ios::binary);
    out << "-1\r\nFrom: Sender <sender@example.org>\r\nSubject: ";
    const std::string piece(1024 * 1024, 'a');
    for (size_t written = 0; written < size; written += piece.size())
        out << piece;
    out << "\r\nTo: you@example.org\r\n\r\nbody\r\n";
    std::ofstream(folder.file("msgno.txt"), std::ios::binary) << "1\r\n";
}

struct Peak {
    long deliverByPath, deliverFromInput, poll;
};

// Runs the command under peak_memory, from the message file as standard input.
long peakKilobytes(const BenchProgramFolder& folder, std::vector<std::string> command,
                   const std::string& input = {}) {
    const std::string result = folder.file("peak.txt");
    command.insert(command.begin(), {PVX_PEAK_MEMORY, result});
    if (WaitProcess(StartProcess(command, input)) != 0) {
        std::fprintf(stderr, "a measured run failed: %s\n", command[2].c_str());
        std::exit(1);
    }
    long kilobytes = 0;
    std::ifstream(result) >> kilobytes;
    return kilobytes;
}

Peak measure(BenchProgramFolder& folder, const std::string& self, size_t size) {
    const std::string message = folder.file("message.eml");
    writeMessage(message, size);
    Peak peak{};
    folder.emptySpool();
    peak.deliverFromInput = peakKilobytes(folder, {folder.file("plovix"), "-"}, message);
    folder.emptySpool();
    peak.deliverByPath = peakKilobytes(folder, {folder.file("plovix"), message});
    peak.poll = peakKilobytes(folder, {self, "poll", folder.path()});
    return peak;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "poll") return pollOnce(argc, argv, argv[2]);
    const size_t headerLine =
        (argc > 1 && std::string(argv[1]) == "--quick" ? 50 : 500) * size_t{1024 * 1024};
    BenchProgramFolder folder(PVX_PLOVIX);
    folder.holdInstanceMutex();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const Peak small = measure(folder, self, 4 * 1024);
    const Peak large = measure(folder, self, 100 * 1024 * 1024);
    folder.emptySpool();
    writeSpooledHeaderLine(folder, headerLine);
    const long headerPoll = peakKilobytes(folder, {self, "poll", folder.path()});
    UseSettings(folder.path(), PVX_STARTER_SETTINGS);
    const long mimeHeaderPoll = peakKilobytes(folder, {self, "poll", folder.path()});
    UseSettings(folder.path(), "");
    folder.emptySpool();
    std::printf("peak resident memory         4 KB message   100 MB message\n");
    std::printf("delivering run by path       %8.1f MB     %8.1f MB   (target under 20 MB)\n",
                small.deliverByPath / 1024.0, large.deliverByPath / 1024.0);
    std::printf("delivering run of plovix -   %8.1f MB     %8.1f MB   (target under 20 MB)\n",
                small.deliverFromInput / 1024.0, large.deliverFromInput / 1024.0);
    std::printf("display instance's poll      %8.1f MB     %8.1f MB   (difference %.1f MB)\n",
                small.poll / 1024.0, large.poll / 1024.0, (large.poll - small.poll) / 1024.0);
    std::printf("display instance's poll of a %zu MB header line: %.1f MB  (difference to 4 KB %.1f MB, "
                "target 20 MB)\n",
                headerLine >> 20, headerPoll / 1024.0, (headerPoll - small.poll) / 1024.0);
    std::printf("  the same with MIME reading on: %.1f MB  (difference to 4 KB with it off %.1f MB)\n",
                mimeHeaderPoll / 1024.0, (mimeHeaderPoll - small.poll) / 1024.0);
    return 0;
}
