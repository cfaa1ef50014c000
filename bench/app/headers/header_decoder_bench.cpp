// The decoder on header values as they arrive: plain subjects and addresses, Q and B words of
// several character sets, values of many words, and long recipient lists. Copying the same values
// is measured beside it as the floor. Then the poll's reading plus decoding of a Subject of
// encoded words of 1 KB, 100 KB and 1 MB, in nanoseconds per byte, beside the decoding of the
// whole value without the reading's limit.
#include "app/headers/header_decoder.h"
#include "app/spool/message_headers.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string qWord(std::string_view charset, std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string word = "=?" + std::string(charset) + "?Q?";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            word += '_';
        } else if (byte >= 0x80 || c == '=' || c == '?' || c == '_') {
            word += '=';
            word += digits[byte / 16];
            word += digits[byte % 16];
        } else {
            word += c;
        }
    }
    return word + "?=";
}

std::string bWord(std::string_view charset, std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string word = "=?" + std::string(charset) + "?B?";
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned bits = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) bits |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) bits |= static_cast<unsigned char>(bytes[i + 2]);
        word += alphabet[(bits >> 18) & 63];
        word += alphabet[(bits >> 12) & 63];
        word += i + 1 < bytes.size() ? alphabet[(bits >> 6) & 63] : '=';
        word += i + 2 < bytes.size() ? alphabet[bits & 63] : '=';
    }
    return word + "?=";
}

std::vector<std::string> plainValues() {
    return {
        "Re: Minutes of the Thursday meeting",
        "John Smith <john.smith@example.com>",
        "[dev-list] Weekly digest, Vol 42, Issue 7",
        "Your order #4711-2203 has shipped",
        "team@example.org",
        "Fwd: Re: Invoice 2024/118 (second reminder)",
    };
}

std::vector<std::string> qValues() {
    return {
        qWord("iso-8859-1", "Caf\xE9 au lait"),
        "Re: " + qWord("ISO-8859-2", "P\xF8\xEDli\xB9 \xBElu\xBBou\xE8k\xFD k\xF9\xF2"),
        qWord("windows-1252", "Gr\xFC\xDF"
                              "e aus M\xFCnchen") +
            " <gruss@example.de>",
        qWord("ISO-8859-15", "Prix : 20 \xA4 TTC"),
    };
}

std::vector<std::string> bValues() {
    return {
        bWord("windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0"),
        "Fwd: " + bWord("ISO-8859-7", "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1"),
        bWord("ISO-2022-JP", "\x1B$B$3$s$K$A$O\x1B(B") + " <tanaka@example.jp>",
        bWord("UTF-8", "Gr\xC3\xBC\xC3\x9F"
                       "e"), // found by no marker: scanned, left as it is
    };
}

std::vector<std::string> multiWordValues() {
    return {
        qWord("iso-8859-1", "J\xF6rg") + " " + qWord("iso-8859-1", "M\xFCller") + " <jm@example.de>",
        "Re: " + bWord("windows-1250", "Z\xE1pis z porady") + " " + bWord("windows-1250", " o rozpo\xE8tu"),
        qWord("ISO-8859-1", "Fran\xE7ois") + " " + bWord("ISO-8859-1", "Lef\xE8vre") + " <fl@example.fr>",
    };
}

std::vector<std::string> longValues() {
    std::string recipients;
    for (int i = 0; i < 30; ++i) {
        if (i > 0) recipients += ", ";
        recipients += i % 2 == 0 ? qWord("iso-8859-1", "Z\xF6"
                                                       "e " +
                                                           std::to_string(i))
                                 : "Person " + std::to_string(i);
        recipients += " <person" + std::to_string(i) + "@example.com>";
    }
    std::string subject;
    for (int i = 0; i < 12; ++i) {
        if (i > 0) subject += ' ';
        subject += bWord("ISO-8859-5", "\xBF\xE0\xD8\xD2\xD5\xE2 \xDC\xD8\xE0 " + std::to_string(i));
    }
    return {recipients, subject, std::string(400, 'x') + " plain but long"};
}

std::vector<std::string> mix() {
    std::vector<std::string> all;
    for (auto part : {plainValues(), qValues(), bValues(), multiWordValues(), longValues()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::size_t totalBytes(const std::vector<std::string>& values) {
    std::size_t bytes = 0;
    for (const std::string& value : values)
        bytes += value.size();
    return bytes;
}

void decode(benchmark::State& state, const std::vector<std::string>& values) {
    for (auto _ : state)
        for (const std::string& value : values)
            benchmark::DoNotOptimize(DecodeHeaderValue(value));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(values)));
}

void copy(benchmark::State& state, const std::vector<std::string>& values) {
    for (auto _ : state)
        for (const std::string& value : values)
            benchmark::DoNotOptimize(std::string(value));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(values)));
}

// A Subject of Q and B words one after another, cut at size bytes.
std::string encodedWords(std::size_t size) {
    const std::string words =
        qWord("ISO-8859-1", "Caf\xE9 au lait") + " " + bWord("windows-1250", "Z\xE1pis z porady") + " ";
    std::string value;
    while (value.size() < size)
        value += words;
    value.resize(size);
    return value;
}

void perByte(benchmark::State& state, std::size_t size) {
    // Shown as the time per byte: the run's time over the bytes of all iterations.
    state.counters["time_per_byte"] =
        benchmark::Counter(static_cast<double>(size),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Reading the header block of a spool message whose Subject is the value, then decoding it.
void readAndDecode(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string file =
        "1\r\nFrom: a@example.org\r\nSubject: " + encodedWords(size) + "\r\n\r\nbody\r\n";
    for (auto _ : state) {
        platform::TextReader message(file, "email1.msg");
        benchmark::DoNotOptimize(ReadMessageHeaders(message));
    }
    perByte(state, size);
}

// The decoder on the whole value, as the poll decoded before it cut values at the limit.
void decodeWhole(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string value = encodedWords(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeHeaderValue(value));
    perByte(state, size);
}

BENCHMARK_CAPTURE(decode, plain, plainValues());
BENCHMARK_CAPTURE(decode, q_words, qValues());
BENCHMARK_CAPTURE(decode, b_words, bValues());
BENCHMARK_CAPTURE(decode, multi_word, multiWordValues());
BENCHMARK_CAPTURE(decode, long_values, longValues());
BENCHMARK_CAPTURE(decode, mix, mix());
BENCHMARK_CAPTURE(copy, mix, mix());
BENCHMARK(readAndDecode)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20);
BENCHMARK(decodeWhole)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
