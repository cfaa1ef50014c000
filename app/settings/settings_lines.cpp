/*
 * Turns a WindowSettings into the lines of the settings file and back, driven by one table. Keys
 * gives each key's section, name, rule and default, and fieldOf gives the member at the same
 * index, so both directions walk the same list and cannot disagree on a name or its place.
 * SettingsLines formats each member by its type, while ReadWindowSettings passes numbers through
 * readNumber, which applies the rule. The mail reading stands outside the table because it may be
 * absent, and both directions handle it after the loop.
 */
#include "app/settings/settings_lines.h"

#include "platform/core/text_file.h"
#include "platform/core/whole_number.h"

#include <algorithm>
#include <optional>
#include <variant>

namespace {

// How a key's text becomes its value; a missing or malformed value gives the key's default.
enum class Rule {
    // Shown unless the value is 0.
    PaneShown,
    // Exactly 1 keeps the window on top.
    StaysOnTop,
    // Any 32-bit value is taken as it stands; colors and column widths use this.
    Number,
    // Bounded far beyond any screen, yet a rectangle built from it cannot overflow.
    Position,
    // From 1 to FarPosition: the window's width and height.
    Extent,
    // From 0 to FarPosition: a pane's height, which unlike an extent may be 0.
    Height,
    // Points from 1 to 1638, the sizes a font can have; anything else gives the default.
    FontSize,
    // Only the low 8 bits count.
    Charset,
    // Text; an empty name comes back empty, which leaves the pane's face as it was.
    FaceName,
};

// One key of the file, in the order of the 36 lines: where it lives, how it reads, its default.
struct Key {
    std::string_view section;
    std::string_view name;
    Rule rule;
    // Has no effect for FaceName keys, whose default is DefaultFaceName.
    std::int32_t fallback = 0;
};

// Used only when a font name key is missing; a key that is present but empty does not get it.
constexpr std::string_view DefaultFaceName = "System";

// The order here is the order of the lines in the file. Keys of one section must stay together, as
// SettingsLines starts a new heading wherever the section changes, and an entry added or moved
// here needs the same change in fieldOf.
constexpr Key Keys[] = {
    {"Display", "Note", Rule::PaneShown, 1},
    {"Display", "List", Rule::PaneShown, 1},
    {"Display", "Message", Rule::PaneShown, 1},
    {"Colors", "Background", Rule::Number, DefaultBackground},
    {"Colors", "List", Rule::Number, DefaultBackground},
    {"Colors", "Text", Rule::Number, DefaultBackground},
    {"Colors", "Quotes", Rule::Number, DefaultBackground},
    {"Font", "FontName", Rule::FaceName},
    {"Font", "FontSize", Rule::FontSize, DefaultFontSize},
    {"Font", "FontColor", Rule::Number, DefaultFontColor},
    {"Font", "FontCharset", Rule::Charset, 0},
    {"Font", "ListFontName", Rule::FaceName},
    {"Font", "ListFontSize", Rule::FontSize, DefaultFontSize},
    {"Font", "ListFontColor", Rule::Number, DefaultFontColor},
    {"Font", "ListFontCharset", Rule::Charset, 0},
    {"Font", "TextFontName", Rule::FaceName},
    {"Font", "TextFontSize", Rule::FontSize, DefaultFontSize},
    {"Font", "TextFontColor", Rule::Number, DefaultFontColor},
    {"Font", "TextFontCharset", Rule::Charset, 0},
    {"Misc", "AlwaysOnTop", Rule::StaysOnTop, 1},
    {"Misc", "Left", Rule::Position, 100},
    {"Misc", "Top", Rule::Position, 200},
    {"Misc", "Width", Rule::Extent, 440},
    {"Misc", "Height", Rule::Extent, 100},
    {"Misc", "ListViewHeight", Rule::Height, 200},
    {"Misc", "PanelHeight", Rule::Height, 100},
    {"Misc", "Column0Width", Rule::Number, 200},
    {"Misc", "Column1Width", Rule::Number, 200},
    {"Misc", "Column2Width", Rule::Number, 300},
};

// Where the value of the key with that place in Keys lives in the settings.
using Field = std::variant<bool*, std::int32_t*, std::string*>;

// The index ties the two lists together: Keys[7] is "FontName" and fields[7] is noteFont.name. The
// pointers lead into s, so they hold only as long as s lives.
Field fieldOf(WindowSettings& s, std::size_t key) {
    const Field fields[] = {
        &s.noteShown,
        &s.listShown,
        &s.messageShown,
        &s.noteColor,
        &s.listColor,
        &s.textColor,
        &s.quotesColor,
        &s.noteFont.name,
        &s.noteFont.size,
        &s.noteFont.color,
        &s.noteFont.charset,
        &s.listFont.name,
        &s.listFont.size,
        &s.listFont.color,
        &s.listFont.charset,
        &s.textFont.name,
        &s.textFont.size,
        &s.textFont.color,
        &s.textFont.charset,
        &s.staysOnTop,
        &s.left,
        &s.top,
        &s.width,
        &s.height,
        &s.listViewHeight,
        &s.panelHeight,
        &s.columnWidths[0],
        &s.columnWidths[1],
        &s.columnWidths[2],
    };
    // Catches an entry added to one list alone, but not two entries in a different order.
    static_assert(std::size(fields) == std::size(Keys));
    return fields[key];
}

// Far beyond any screen, yet a rectangle built from it cannot overflow.
constexpr std::int32_t FarPosition = 1 << 24;

// Reads one numeric key and applies its rule. The two yes-or-no rules give 0 or 1, which the
// caller casts to bool.
std::int32_t readNumber(const IniFile& file, const Key& key) {
    const std::int32_t value = file.ReadInteger(key.section, key.name, key.fallback);
    switch (key.rule) {
    case Rule::PaneShown:
        // Any other number shows the pane, so -1 and 2 count as 1.
        return value != 0;
    case Rule::StaysOnTop:
        // Stricter than the panes' rule: 2 gives false here.
        return value == 1;
    case Rule::Position:
        return std::clamp(value, -FarPosition, FarPosition);
    case Rule::Extent:
        return std::clamp(value, 1, FarPosition);
    case Rule::Height:
        return std::clamp(value, 0, FarPosition);
    case Rule::FontSize:
        // Out of range means the default and not the nearest limit: 2000 gives 10, not 1638.
        return value >= 1 && value <= 1638 ? value : key.fallback;
    case Rule::Charset:
        // 300 gives 44 and -1 gives 255, so the result always lies between 0 and 255.
        return value & 0xFF;
    case Rule::Number:
    case Rule::FaceName:
        break;
    }
    return value;
}

// Presence is tested first, because the default of 0 alone could not tell a missing key from one
// that holds 0. A key that is present but malformed reads as 0 and so gives EncodedWords.
std::optional<MailReading> readMailReading(const IniFile& file) {
    if (!file.Value("Mail", "MimeDecoding")) return std::nullopt;
    return file.ReadInteger("Mail", "MimeDecoding", 0) == 1 ? MailReading::Mime : MailReading::EncodedWords;
}

} // namespace

std::string SettingsFilePath(const std::string& folder) {
    return folder + "/Plovix.cfg";
}

std::vector<std::string> SettingsLines(const WindowSettings& settings) {
    // fieldOf needs settings it can point into for writing, so a copy stands in for the const
    // argument.
    WindowSettings s = settings;
    std::vector<std::string> lines;
    // 29 keys, 4 headings and 3 empty lines between sections make 36; the mail section adds 3
    // more.
    lines.reserve(39);
    for (std::size_t k = 0; k < std::size(Keys); ++k) {
        const Key& key = Keys[k];
        // The k == 0 test comes first, so that Keys[k - 1] is never read before the table's start.
        if (k == 0 || key.section != Keys[k - 1].section) {
            // An empty line separates two sections, so none comes before the first heading.
            if (k != 0) lines.emplace_back();
            lines.push_back("[" + std::string(key.section) + "]");
        }
        std::string line = std::string(key.name) + "=";
        std::visit(
            [&](auto* value) {
                using Value = std::remove_pointer_t<decltype(value)>;
                // The member's type alone picks the format: a bool gives "Note=1", a string goes
                // in unquoted and a number in decimal digits.
                if constexpr (std::is_same_v<Value, bool>)
                    line += *value ? "1" : "0";
                else if constexpr (std::is_same_v<Value, std::string>)
                    line += *value;
                else
                    line += platform::FormatWholeNumber(*value);
            },
            fieldOf(s, k));
        lines.push_back(std::move(line));
    }
    // Without a mail reading the heading is left out too, so reading these lines again gives no
    // mail reading.
    if (s.mailReading) {
        lines.emplace_back();
        lines.emplace_back("[Mail]");
        lines.push_back(std::string("MimeDecoding=") + (*s.mailReading == MailReading::Mime ? "1" : "0"));
    }
    return lines;
}

void WriteSettingsFile(const std::string& path, const WindowSettings& settings) {
    platform::TextFileWriter file(path, platform::TextFileWriter::Mode::ReplaceDurably);
    for (const std::string& line : SettingsLines(settings))
        file.writeLine(line);
    // Reached only after every line was written; an exception in the loop skips it, and the
    // earlier file stays.
    file.commit();
}

// Every member in the table is assigned, so the initial values in WindowSettings do not show
// through, whatever the file lacks.
WindowSettings ReadWindowSettings(const IniFile& file) {
    WindowSettings s;
    for (std::size_t k = 0; k < std::size(Keys); ++k) {
        const Key& key = Keys[k];
        std::visit(
            [&](auto* value) {
                using Value = std::remove_pointer_t<decltype(value)>;
                // Strings bypass readNumber, since a name has no range to check; the other types
                // are cast from its result.
                if constexpr (std::is_same_v<Value, std::string>)
                    *value = file.ReadString(key.section, key.name, DefaultFaceName);
                else
                    *value = static_cast<Value>(readNumber(file, key));
            },
            fieldOf(s, k));
    }
    s.mailReading = readMailReading(file);
    return s;
}
