#include "app/spool/spool_files.h"

#include "app/spool/slice_clock.h"

#include "platform/core/busy_wait.h"
#include "platform/core/decimal_digit.h"
#include "platform/core/files.h"
#include "platform/core/inout_error.h"
#include "platform/core/replacement_file.h"
#include "platform/core/text_file.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

namespace {

// n for the name "email" + n + ".msg" exactly as MessageFilePath writes it (no sign, no leading
// zero, within the 32-bit range); nothing for any other name.
std::optional<std::int32_t> messageNumberOf(std::string_view name) {
    constexpr std::string_view prefix = "email", suffix = ".msg";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!IsDecimalDigits(digits) || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    std::int64_t n = 0;
    for (const char c : digits)
        n = n * 10 + (c - '0');
    if (n > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

std::string temporaryFolderPath(const std::string& folder) {
    return folder + "/tmp";
}

} // namespace

std::string CounterFilePath(const std::string& folder) {
    return folder + "/" + std::string(CounterFileName);
}

std::string MessageFilePath(const std::string& folder, std::int32_t n) {
    return folder + "/email" + std::to_string(n) + ".msg";
}

std::string TemporaryFolderOf(const std::string& folder) {
    std::string path = temporaryFolderPath(folder);
    platform::MakeFolder(path);
    return path;
}

namespace {

// As far as numbers are looked up one by one from the start of a range. A folder's entries take
// some 20 to 40 bytes of its size on the usual file systems, so this bounds their number from its
// size alone; a few numbers are always looked up.
std::int64_t lookupsFor(const std::string& folder) {
    constexpr std::int64_t FolderBytesPerEntry = 32, AlwaysLookedUp = 64;
    return std::max(AlwaysLookedUp, platform::FileSize(folder.empty() ? "/" : folder) / FolderBytesPerEntry);
}

// A stat costs some times what a folder entry read by a scan costs: numbers are looked up one by
// one only where the range is this much smaller than the folder could be.
constexpr std::int64_t LookupCostInEntries = 8;

// The numbers above `above` up to last that have a message file name, in the folder's order.
std::vector<std::int32_t> scannedNumbers(
    const std::string& folder, std::int64_t above, std::int32_t last,
    const std::function<void()>& betweenSlices = [] {}) {
    std::vector<std::int32_t> numbers;
    SliceClock slices(betweenSlices);
    platform::ForEachEntryName(folder, [&](std::string_view name) {
        const std::optional<std::int32_t> n = messageNumberOf(name);
        if (n && *n > above && *n <= last) numbers.push_back(*n);
        slices.tick();
    });
    return numbers;
}

} // namespace

std::int32_t LastLookedUpNumber(const std::string& folder, std::int32_t first, std::int32_t last) {
    if (first > last) return last;
    return static_cast<std::int32_t>(std::min<std::int64_t>(last, first + lookupsFor(folder) - 1));
}

std::vector<std::int32_t> ScannedMessageNumbers(const std::string& folder, std::int32_t first,
                                                std::int32_t last, std::size_t most) {
    if (first > last || most == 0) return {};
    std::vector<std::int32_t> numbers = scannedNumbers(folder, std::int64_t{first} - 1, last);
    const std::size_t wanted = std::min(numbers.size(), most);
    std::partial_sort(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(wanted), numbers.end());
    numbers.resize(wanted);
    return numbers;
}

std::vector<std::int32_t> SpooledMessageNumbers(const std::string& folder, std::int32_t first,
                                                std::int32_t last, std::size_t most) {
    std::vector<std::int32_t> numbers;
    if (first > last || most == 0) return numbers;
    const std::int32_t lookedUpTo = LastLookedUpNumber(folder, first, last);
    for (std::int64_t n = first; n <= lookedUpTo; ++n) {
        const auto number = static_cast<std::int32_t>(n);
        if (platform::KindOf(MessageFilePath(folder, number)) == platform::FileKind::Missing) continue;
        numbers.push_back(number);
        if (numbers.size() == most) return numbers;
    }
    if (lookedUpTo == last) return numbers;
    const std::vector<std::int32_t> rest =
        ScannedMessageNumbers(folder, lookedUpTo + 1, last, most - numbers.size());
    numbers.insert(numbers.end(), rest.begin(), rest.end());
    return numbers;
}

std::vector<std::int32_t> StoredMessageNumbers(const std::string& folder, std::int32_t first,
                                               std::int32_t last,
                                               const std::function<void()>& betweenSlices) {
    if (first > last) return {};
    if ((std::int64_t{last} - first) * LookupCostInEntries < lookupsFor(folder))
        return SpooledMessageNumbers(folder, first, last);
    return scannedNumbers(folder, std::int64_t{first} - 1, last, betweenSlices);
}

std::int32_t ReadCounter(const std::string& folder) {
    const std::string path = CounterFilePath(folder);
    // Only a counter that is not there means an empty spool; anything else of that name, or a
    // look that fails, is an error of the read.
    if (platform::KindOf(path) == platform::FileKind::Missing) return 0;
    const std::int32_t counter = platform::ReadTextFile(path).readInteger();
    // Numbers count from 1: a negative counter was written by another hand and names no file.
    if (counter < 0) throw platform::InOutError(ERANGE, path, "Message counter below 0");
    return counter;
}

void WriteCounter(const std::string& folder, std::int32_t value) {
    // Replaced, not truncated: a run killed while writing leaves the old counter, never a torn one.
    platform::TextFileWriter counter(CounterFilePath(folder),
                                     platform::TextFileWriter::Mode::ReplaceAtomically,
                                     TemporaryFolderOf(folder));
    counter.writeInteger(value);
    counter.commit();
}

void SpoolMessage(const std::string& source, std::int32_t iconNumber, const std::string& target) {
    const std::string folder = target.substr(0, target.find_last_of('/'));
    platform::TextFileWriter copy(target, platform::TextFileWriter::Mode::ReplaceAtomically,
                                  TemporaryFolderOf(folder));
    copy.writeInteger(iconNumber);
    platform::CopyTextLines(source, copy, platform::LineEnds::Cr);
    copy.commit();
}

void RemoveAbandonedTemporaryFiles(const std::string& folder) {
    const std::string temporary = temporaryFolderPath(folder);
    std::vector<std::string> names;
    try {
        if (platform::KindOf(temporary) != platform::FileKind::Folder) return;
        names = platform::EntryNamesIn(temporary);
    } catch (const platform::InOutError&) {
        return;
    }
    for (const std::string& name : names)
        if (platform::IsTemporaryFileName(name))
            platform::RemoveAbandonedTemporaryFile(std::string(temporary).append("/").append(name));
}

void WaitUntilNotBusy(const std::string& path, std::chrono::milliseconds limit) {
    platform::WaitWhileFileIsBusy(path, limit);
}
