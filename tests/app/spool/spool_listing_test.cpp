// The poll's reading of the spool without a window: which numbers each poll lists, where it
// leaves the counter and the last shown number, and what a file that cannot be read costs.
#include "app/spool/spool_files.h"
#include "app/spool/spool_listing.h"
#include "platform/core/inout_error.h"
#include "tests/platform/case_name.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A spool message file: its icon line, then its header block.
std::string message(const std::string& subject) {
    // From and To are the same in each file, so a row can be told from another by its subject
    // alone.
    return "0\r\nFrom: a@example.org\r\nSubject: " + subject + "\r\nTo: b@example.org\r\n\r\nbody\r\n";
}

struct SpoolFile {
    std::int32_t number;
    // A folder in the message file's place when empty: it cannot be read as a file.
    std::string subject;
};

// One poll and what it must give.
struct Poll {
    // The numbers handed to the row callback, in the order of the calls.
    std::vector<std::int32_t> listed;
    std::int32_t messageCount;
    // After a complete poll this is the counter, even where files are missing; after a full slice
    // the last number listed; after a failure the number that could not be read, so that the next
    // poll starts behind it.
    std::int32_t lastShownNumber;
    // The poll ended in an InOutError; the rows listed before it still count.
    bool fails = false;
    // The slice ended before the counter: the next poll goes on.
    bool more = false;
    // The poll found the spool emptied by another window.
    bool emptied = false;
};

struct ListingCase {
    const char* catches;
    // 0 stands for no counter file at all.
    std::int32_t counter;
    std::vector<SpoolFile> files;
    std::int32_t lastShownBefore;
    // Run in order over the same files, each starting from the numbers the one before left.
    std::vector<Poll> polls;
    // How much a poll lists at most.
    ListingSlice slice = {};
};

// With slices of two, files 1, 2, 4, 5, 6 and counter 6, the polls list 1 and 2, then 4 and 5,
// then 6; the gap at 3 uses up no place in a slice. With files 1 and 2 and counter 5, the first
// poll fills its slice and stops at 2, so more is still reported, and the next lists nothing and
// moves on to 5. The last case allows 1000 rows but no time, so its minimum of 2 decides: 1 and 2,
// then 3.
const ListingCase Cases[] = {
    {"the message files present are listed in number order with their headers",
     3,
     {{1, "one"}, {2, "two"}, {3, "three"}},
     0,
     {{{1, 2, 3}, 3, 3}, {{}, 3, 3}}},
    {"a poll after the last shown number lists only what came after it",
     3,
     {{1, "one"}, {2, "two"}, {3, "three"}},
     1,
     {{{2, 3}, 3, 3}}},
    {"a number without a message file gets no row and counts as handled",
     3,
     {{1, "one"}, {3, "three"}},
     0,
     {{{1, 3}, 3, 3}}},
    {"a counter below the last shown number: another window emptied the spool, the refill is listed from 1",
     2,
     {{1, "one"}, {2, "two"}},
     5,
     {{{1, 2}, 2, 2, false, false, true}, {{}, 2, 2}}},
    {"no counter while numbers were shown: the spool was emptied and holds nothing new",
     0,
     {},
     3,
     {{{}, 0, 0, false, false, true}}},
    {"a counter far ahead of the files lists the files present and handles every number",
     2000000000,
     {{1, "one"}, {7, "seven"}},
     0,
     {{{1, 7}, 2000000000, 2000000000}}},
    {"an unreadable file is reported once: the rows before it stay, the next poll goes on after it",
     3,
     {{1, "one"}, {2, ""}, {3, "three"}},
     0,
     {{{1}, 3, 2, true}, {{3}, 3, 3}, {{}, 3, 3}}},
    {"no counter file: nothing is listed and nothing is created", 0, {{1, "one"}}, 0, {{{}, 0, 0}}},
    {"slices of two go on where the last one ended, each message once and in order",
     6,
     {{1, "one"}, {2, "two"}, {4, "four"}, {5, "five"}, {6, "six"}},
     0,
     {{{1, 2}, 6, 2, false, true}, {{4, 5}, 6, 5, false, true}, {{6}, 6, 6}, {{}, 6, 6}},
     {2}},
    {"a slice that ends at the last file leaves no slice to go",
     5,
     {{1, "one"}, {2, "two"}},
     0,
     {{{1, 2}, 5, 2, false, true}, {{}, 5, 5}},
     {2}},
    {"a slice goes on after an unreadable file",
     4,
     {{1, "one"}, {2, ""}, {3, "three"}, {4, "four"}},
     0,
     {{{1}, 4, 2, true}, {{3, 4}, 4, 4}},
     {2}},
    {"a slice out of time at once still lists its fewest",
     3,
     {{1, "one"}, {2, "two"}, {3, "three"}},
     0,
     {{{1, 2}, 3, 2, false, true}, {{3}, 3, 3}},
     {ListingSlice{1000, std::chrono::steady_clock::duration::zero(), 2}}},
};

void PrintTo(const ListingCase& c, std::ostream* os) {
    *os << c.catches;
}

std::string subjectOf(const ListingCase& c, std::int32_t number) {
    for (const SpoolFile& file : c.files)
        if (file.number == number) return file.subject;
    // Matches no subject written here, so a row for a number without a file fails the comparison.
    return "(no file)";
}

class SpoolListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(SpoolListingTest, ListsTheNewMessagesOnce) {
    const ListingCase& c = GetParam();
    TempFolder spool;
    if (c.counter > 0) WriteCounter(spool.path(), c.counter);
    for (const SpoolFile& file : c.files) {
        const std::string path = MessageFilePath(spool.path(), file.number);
        if (file.subject.empty())
            fs::create_directory(path);
        else
            WriteBytes(path, message(file.subject));
    }
    // No poll expects -1, so a poll that leaves the count unset shows up, even where 0 is right.
    std::int32_t messageCount = -1;
    // Both numbers live outside the loop, as each poll goes on from where the last one stopped.
    std::int32_t lastShownNumber = c.lastShownBefore;
    for (std::size_t i = 0; i < c.polls.size(); ++i) {
        const Poll& poll = c.polls[i];
        SCOPED_TRACE("poll " + std::to_string(i + 1));
        std::vector<std::int32_t> listed;
        bool failed = false;
        // Stays Complete when the poll throws, which is why the failing polls in the table expect
        // no more.
        Listing result = Listing::Complete;
        bool emptied = false;
        try {
            // The call changes both numbers in place, and does so even when it throws: with file 2
            // unreadable and counter 3, they must be 3 and 2 afterwards.
            result = ListNewMessages(
                spool.path(), {messageCount, lastShownNumber},
                [&](std::int32_t number, const MessageHeaders& headers) {
                    listed.push_back(number);
                    EXPECT_EQ(headers.from, "a@example.org");
                    EXPECT_EQ(headers.subject, subjectOf(c, number));
                    EXPECT_EQ(headers.to, "b@example.org");
                },
                [&] {
                    // Checked inside the callback because the flag alone would not show whether a
                    // row came first.
                    EXPECT_TRUE(listed.empty()) << "the spool was found emptied after listing";
                    emptied = true;
                },
                c.slice);
        } catch (const platform::InOutError&) {
            failed = true;
        }
        EXPECT_EQ(listed, poll.listed);
        EXPECT_EQ(failed, poll.fails);
        EXPECT_EQ(result == Listing::MoreToList, poll.more);
        EXPECT_EQ(emptied, poll.emptied);
        EXPECT_EQ(messageCount, poll.messageCount);
        EXPECT_EQ(lastShownNumber, poll.lastShownNumber);
    }
    // Polling neither creates a counter file nor removes one, also after the spool was found
    // emptied.
    EXPECT_EQ(fs::exists(CounterFilePath(spool.path())), c.counter > 0);
}

INSTANTIATE_TEST_SUITE_P(Polls, SpoolListingTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return CaseName(info.param.catches); });

} // namespace
