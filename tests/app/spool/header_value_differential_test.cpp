// The poll's reading and decoding of a From, Subject or To value against the decoder as it was,
// on seeded random values built to reach the decoder's corners: nested markers, escapes that form
// new markers, words cut at the end, long runs of "=" and "?". A value up to the limit must give
// exactly the old decoding; a longer one the old decoding of the value cut at the limit.
#include "app/spool/message_headers.h"
#include "tests/app/headers/reference_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

#ifdef PVX_SANITIZED
// The sanitizers make every step many times slower: a tenth of the values there.
constexpr int ShortValues = 100'000;
constexpr int LongValues = 100;
#else
constexpr int ShortValues = 1'000'000;
constexpr int LongValues = 1'000;
#endif

const std::vector<std::string_view> Pieces = {
    // Markers, whole and cut, in several cases.
    "=?ISO-8859-1?Q?",
    "=?iso-8859-2?q?",
    "=?windows-1250?B?",
    "=?UNKNOWN-8bit?b?",
    "=?8859-1?Q?",
    "=?Wind?",
    "=?ISO",
    "=?iso?",
    "=?UNKNOW",
    "=?8850?Q?",
    "=?UTF-8?Q?",
    "=?",
    "?=",
    "?Q?",
    "?B?",
    "?q?",
    "?b?",
    "?X?",
    // Escapes, some of which decode into markers or closing marks.
    "=41",
    "=E9",
    "=00",
    "=FF",
    "=3D",
    "=3F",
    "=3D?ISO?Q?",
    "=3D=3FISO?B?",
    "=3D=3F=49SO?Q?",
    "=3F=3D",
    "=3d",
    "=e9",
    "=4",
    "=G1",
    "=3D41",
    "=3D3D41",
    // B data, some of which decode into markers.
    "QUJD",
    "RA==",
    "//8=",
    "SGVsbG8g",
    "PT9JU08/UT9h",
    "PT9pc28/Yj9",
    "PT8=",
    "Pz0=",
    "AAAA",
    "*UJD",
    // Plain text.
    "a",
    "B",
    "q",
    "x y",
    " ",
    "_",
    "Re: ",
    "\xE9",
    "\xFF",
    std::string_view("\0", 1),
    "\n",
    "41",
    "3D",
    "?",
    "=",
    "==",
    "??",
};

class Values {
  public:
    explicit Values(std::uint64_t seed) : random_(seed) {}

    // A value of at most maxLength bytes, cut wherever its last piece happens to end.
    std::string next(std::size_t maxLength) {
        const std::size_t length = below(maxLength + 1);
        std::string value;
        while (value.size() < length) {
            const std::uint64_t kind = below(16);
            if (kind == 0)
                value.append(1 + below(40), '=');
            else if (kind == 1)
                value.append(1 + below(40), '?');
            else
                value += Pieces[below(Pieces.size())];
        }
        value.resize(length);
        return value;
    }

    std::size_t shortLength() {
        // Mostly short values, where each rule is met in few bytes; some up to 2 KB.
        const std::uint64_t kind = below(20);
        return kind == 0 ? 2048 : kind < 6 ? 512 : 64;
    }

  private:
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(random_() % bound); }

    std::mt19937_64 random_;
};

struct HeaderKind {
    std::string_view name;
    std::string MessageHeaders::*value;
};

const HeaderKind Kinds[] = {
    {"From: ", &MessageHeaders::from},
    {"Subject: ", &MessageHeaders::subject},
    {"To: ", &MessageHeaders::to},
};

// The message's header line holds the value; the other two values stay empty.
void expectOldDecoding(const std::string& value, int index) {
    const HeaderKind& kind = Kinds[index % 3];
    platform::TextReader message("1\r\n" + std::string(kind.name) + value + "\r\n\r\nbody\r\n", "email1.msg");
    const MessageHeaders headers = ReadMessageHeaders(message);
    const std::string expected =
        reference::DecodeHeaderValue(std::string_view(value).substr(0, HeaderValueLimit));
    ASSERT_EQ(headers.*kind.value, expected)
        << "value " << index << " of " << value.size() << " bytes, beginning "
        << testing::PrintToString(value.substr(0, 200));
    ASSERT_EQ(headers.from.size() + headers.subject.size() + headers.to.size(), expected.size());
}

TEST(HeaderValueDifferential, ShortValuesGiveTheOldDecoding) {
    Values values(20261222);
    for (int i = 0; i < ShortValues; ++i) {
        const std::string value = values.next(values.shortLength());
        ASSERT_NO_FATAL_FAILURE(expectOldDecoding(value, i));
    }
}

TEST(HeaderValueDifferential, LongValuesGiveTheOldDecodingOfTheirStart) {
    Values values(4711);
    int beyondLimit = 0;
    for (int i = 0; i < LongValues; ++i) {
        const std::string value = values.next(64 * 1024);
        beyondLimit += value.size() > HeaderValueLimit;
        ASSERT_NO_FATAL_FAILURE(expectOldDecoding(value, i));
    }
    EXPECT_GT(beyondLimit, LongValues / 2) << "most long values must reach beyond the limit";
}

} // namespace
