#pragma once
// What "Plovix.cfg" keeps of the window: its look and its geometry, as plain values.
#include "platform/core/tcolor.h"

#include <cstdint>
#include <optional>
#include <string>

// How the window reads mail: its header bytes through the encoded-word decoder and its body as
// lines of bytes, or as MIME through GMime, into Unicode text.
enum class MailReading { EncodedWords, Mime };

struct FontSettings {
    std::string name;
    // Points.
    std::int32_t size = 0;
    TColor color = 0;
    // 0 to 255.
    std::int32_t charset = 0;
    bool operator==(const FontSettings&) const = default;
};

struct WindowSettings {
    bool noteShown = true;
    bool listShown = true;
    bool messageShown = true;
    TColor noteColor = 0;
    TColor listColor = 0;
    TColor textColor = 0;
    TColor quotesColor = 0;
    FontSettings noteFont;
    FontSettings listFont;
    FontSettings textFont;
    bool staysOnTop = true;
    // The outer bounds: the window's frame.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t listViewHeight = 0;
    std::int32_t panelHeight = 0;
    std::int32_t columnWidths[3] = {};
    // "[Mail]" "MimeDecoding", only where the file holds that key: it is written back only then.
    std::optional<MailReading> mailReading;
    bool operator==(const WindowSettings&) const = default;
};
