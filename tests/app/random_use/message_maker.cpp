/*
 * Writes message files for the random driver, from ordinary ones to empty and binary ones. Every
 * choice is drawn from the caller's generator, so the same generator state gives the same content;
 * only the number in the file name comes from the object.
 */
#include "tests/app/random_use/message_maker.h"

#include <fstream>

namespace {

std::string randomBytes(std::mt19937& random, int length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (int i = 0; i < length; ++i)
        bytes += static_cast<char>(byte(random));
    return bytes;
}

std::string headerValue(std::mt19937& random) {
    static const char* const values[] = {
        "Alice <alice@example.org>",
        "=?ISO-8859-2?Q?=C1rv=ED=7Aт=FBr=F5?= t=?WINDOWS-1250?B?SGVsbG8gV29ybGQ=?=",
        "=?UNKNOWN-8bit?Q?=3D=3F=3D=3F=3D=3F?= =?8859-1?Q?=41=42",
        "=?UTF-8?B?w6nDqcOp?= =?iso-8859-1?q?x?=",
        "> looks like a quote >> and more",
        "",
    };
    // Kinds 0 to 5 index the table, so its length and the test below must change together. Kinds 8
    // and 9 share the long value of 2000 encoded words, 25 bytes each, 50000 bytes in all.
    std::uniform_int_distribution<int> pick(0, 9);
    const int kind = pick(random);
    if (kind < 6) return values[kind];
    if (kind == 6) return randomBytes(random, 200);
    if (kind == 7) return std::string(20000, '=') + "?Q?" + std::string(5000, '?');
    std::string longValue;
    for (int i = 0; i < 2000; ++i)
        longValue += "=?ISO-8859-1?Q?=E9t=E9?= ";
    return longValue;
}

} // namespace

std::string MessageMaker::write(const std::string& folder, std::mt19937& random) {
    const std::string path = folder + "/message" + std::to_string(++written_) + ".eml";
    std::uniform_int_distribution<int> pick(0, 9);
    // Kinds 0 to 4 are ordinary messages, 5 ends in random bytes, 6 lacks the empty line, 7 stays
    // empty, 8 uses LF and 9 is random bytes only.
    const int kind = pick(random);
    const std::string eol = kind == 8 ? "\n" : "\r\n";
    std::string text;
    if (kind == 9) {
        text = randomBytes(random, 3000);
    } else if (kind != 7) {
        text += "From: " + headerValue(random) + eol;
        text += "Subject: " + headerValue(random) + eol;
        text += "To: " + headerValue(random) + eol;
        // kind 6: no empty line after the header
        if (kind != 6) text += eol;
        const int lines = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < lines; ++i)
            text += (i % 3 == 0 ? "> quoted line " : "body line ") + std::to_string(i) + " a > b" + eol;
        if (kind == 5) text += randomBytes(random, 500);
    }
    // Binary mode keeps the line ends as chosen.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}
