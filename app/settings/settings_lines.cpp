#include "app/settings/settings_lines.h"

#include "platform/core/text_file.h"
#include "platform/core/whole_number.h"

#include <algorithm>

namespace {

// Far beyond any screen, yet a rectangle built from it cannot overflow.
constexpr std::int32_t FarPosition = 1 << 24;

std::int32_t position(std::int32_t value) {
    return std::clamp(value, -FarPosition, FarPosition);
}

std::int32_t extent(std::int32_t value) {
    return std::clamp(value, 1, FarPosition);
}

std::int32_t height(std::int32_t value) {
    return std::clamp(value, 0, FarPosition);
}

FontSettings readFont(const IniFile& file, const std::string& prefix) {
    return {ReadFaceName(file, prefix + "FontName").value_or(std::string()),
            ReadFontSize(file, prefix + "FontSize"),
            file.ReadInteger("Font", prefix + "FontColor", DefaultFontColor),
            ReadCharset(file, prefix + "FontCharset")};
}

std::string flag(const char* key, bool on) {
    return std::string(key) + (on ? "=1" : "=0");
}

std::string number(const char* key, std::int32_t value) {
    return std::string(key) + "=" + platform::FormatWholeNumber(value);
}

void addFont(std::vector<std::string>& lines, const std::string& prefix, const FontSettings& font) {
    lines.push_back(prefix + "FontName=" + font.name);
    lines.push_back(number((prefix + "FontSize").c_str(), font.size));
    lines.push_back(number((prefix + "FontColor").c_str(), font.color));
    lines.push_back(number((prefix + "FontCharset").c_str(), font.charset));
}

} // namespace

std::string SettingsFilePath(const std::string& folder) {
    return folder + "/Plovix.cfg";
}

std::vector<std::string> SettingsLines(const WindowSettings& s) {
    std::vector<std::string> lines;
    lines.reserve(36);
    lines.push_back("[Display]");
    lines.push_back(flag("Note", s.noteShown));
    lines.push_back(flag("List", s.listShown));
    lines.push_back(flag("Message", s.messageShown));
    lines.push_back("");
    lines.push_back("[Colors]");
    lines.push_back(number("Background", s.noteColor));
    lines.push_back(number("List", s.listColor));
    lines.push_back(number("Text", s.textColor));
    lines.push_back(number("Quotes", s.quotesColor));
    lines.push_back("");
    lines.push_back("[Font]");
    addFont(lines, "", s.noteFont);
    addFont(lines, "List", s.listFont);
    addFont(lines, "Text", s.textFont);
    lines.push_back("");
    lines.push_back("[Misc]");
    lines.push_back(flag("AlwaysOnTop", s.staysOnTop));
    lines.push_back(number("Left", s.left));
    lines.push_back(number("Top", s.top));
    lines.push_back(number("Width", s.width));
    lines.push_back(number("Height", s.height));
    lines.push_back(number("ListViewHeight", s.listViewHeight));
    lines.push_back(number("PanelHeight", s.panelHeight));
    lines.push_back(number("Column0Width", s.columnWidths[0]));
    lines.push_back(number("Column1Width", s.columnWidths[1]));
    lines.push_back(number("Column2Width", s.columnWidths[2]));
    return lines;
}

void WriteSettingsFile(const std::string& path, const WindowSettings& settings) {
    platform::TextFileWriter file(path, platform::TextFileWriter::Mode::ReplaceAtomically);
    for (const std::string& line : SettingsLines(settings))
        file.writeLine(line);
    file.commit();
}

bool ReadPaneShown(const IniFile& file, std::string_view key) {
    return file.ReadInteger("Display", key, 1) != 0;
}

bool ReadStaysOnTop(const IniFile& file) {
    return file.ReadInteger("Misc", "AlwaysOnTop", 1) == 1;
}

std::int32_t ReadCharset(const IniFile& file, std::string_view key) {
    return file.ReadInteger("Font", key, 0) & 0xFF;
}

std::int32_t ReadFontSize(const IniFile& file, std::string_view key) {
    constexpr std::int32_t largest = 1638;
    const std::int32_t size = file.ReadInteger("Font", key, DefaultFontSize);
    return size >= 1 && size <= largest ? size : DefaultFontSize;
}

std::optional<std::string> ReadFaceName(const IniFile& file, std::string_view key) {
    std::string name = file.ReadString("Font", key, "System");
    if (name.empty()) return std::nullopt;
    return name;
}

WindowSettings ReadWindowSettings(const IniFile& file) {
    WindowSettings s;
    s.noteShown = ReadPaneShown(file, "Note");
    s.listShown = ReadPaneShown(file, "List");
    s.messageShown = ReadPaneShown(file, "Message");
    s.noteColor = file.ReadInteger("Colors", "Background", DefaultBackground);
    s.listColor = file.ReadInteger("Colors", "List", DefaultBackground);
    s.textColor = file.ReadInteger("Colors", "Text", DefaultBackground);
    s.quotesColor = file.ReadInteger("Colors", "Quotes", DefaultBackground);
    s.noteFont = readFont(file, "");
    s.listFont = readFont(file, "List");
    s.textFont = readFont(file, "Text");
    s.staysOnTop = ReadStaysOnTop(file);
    s.left = position(file.ReadInteger("Misc", "Left", 100));
    s.top = position(file.ReadInteger("Misc", "Top", 200));
    s.width = extent(file.ReadInteger("Misc", "Width", 440));
    s.height = extent(file.ReadInteger("Misc", "Height", 100));
    s.panelHeight = height(file.ReadInteger("Misc", "PanelHeight", 100));
    s.listViewHeight = height(file.ReadInteger("Misc", "ListViewHeight", 200));
    s.columnWidths[0] = file.ReadInteger("Misc", "Column0Width", 200);
    s.columnWidths[1] = file.ReadInteger("Misc", "Column1Width", 200);
    s.columnWidths[2] = file.ReadInteger("Misc", "Column2Width", 300);
    return s;
}
