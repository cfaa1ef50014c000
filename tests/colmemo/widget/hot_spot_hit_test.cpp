#include "colmemo/widget/hot_spot_hit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// B and E stand for the begin and end markers (codes 30 and 31 by default).
std::string marked(std::string text) {
    for (char& c : text) {
        if (c == 'B') c = '\x1E';
        if (c == 'E') c = '\x1F';
    }
    return text;
}

TEST(HotSpotTextAt, TheTailOfTheLineDecides) {
    const struct {
        const char* what;
        std::string line;
        size_t column;
        std::optional<std::string> text;
    } rows[] = {
        {"a character of the hot-spot text", "see BhereE now", 6, "here"},
        {"the first character after the begin marker", "see BhereE now", 5, "here"},
        {"the end marker itself reports the whole text", "see BhereE now", 9, "here"},
        {"the begin marker reports nothing", "see BhereE now", 4, std::nullopt},
        {"plain text after the hot spot", "see BhereE now", 11, std::nullopt},
        {"plain text before a begin marker", "see BhereE now", 1, std::nullopt},
        {"plain text followed by an end marker: from the line start", "see hereE now", 1, "see here"},
        {"from just after the last begin marker before the point", "BaE xBbyE", 7, "by"},
        {"a column past the line's end", "BhereE", 40, std::nullopt},
        {"an empty line", "", 0, std::nullopt},
        {"a begin marker with its end on another line", "see Bhere", 6, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(HotSpotTextAt(marked(row.line), row.column, '\x1E', '\x1F'), row.text) << row.what;
        EXPECT_EQ(IsOverHotSpot(marked(row.line), row.column, '\x1E', '\x1F'), row.text.has_value())
            << row.what;
    }
}

TEST(HotSpotTextAt, WithEqualMarkersAnyPointFollowedByAMarkerCounts) {
    const std::string line = "a |one| b |two|";
    EXPECT_EQ(HotSpotTextAt(line, 4, '|', '|'), "one");
    // The opening marker itself: the text runs from the line start (no marker before it) to it.
    EXPECT_EQ(HotSpotTextAt(line, 2, '|', '|'), "a ");
    // Between two hot spots a marker still follows.
    EXPECT_EQ(HotSpotTextAt(line, 8, '|', '|'), " b ");
    EXPECT_FALSE(IsOverHotSpot(line, 15, '|', '|'));
}

} // namespace
