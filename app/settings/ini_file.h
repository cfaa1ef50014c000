#pragma once
// A tolerant reader of INI files ("Plovix.cfg", "Plovix.lng"). Never fails: a file that is missing
// or cannot be read has no sections, and a malformed line or value gives the caller's fallback.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
  public:
    // The file read whole by the text-file rules, a lone LF also ending a line; a file that does
    // not exist or cannot be read gives no sections.
    static IniFile Read(const std::string& path);
    static IniFile FromText(std::string_view bytes);

    // The value of the key: text after the first "=", blanks at both ends removed, at most 1023
    // bytes; nothing when the section or key is missing. Section and key names match without
    // regard to case.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The integer rules of the settings file; anything else gives fallback.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;

  private:
    // A section's lines are looked at only when one of its keys is asked for: reading a file of
    // many sections costs one pass over its bytes.
    struct Section {
        std::string name;
        // Where the section's lines after its head lie in text_.
        size_t begin;
        size_t end;
    };

    explicit IniFile(std::string text);

    std::string text_;
    std::vector<Section> sections_;
};

// Decimal in the signed 32-bit range with an optional "-" or "+", or hexadecimal after "$", "0x"
// or "0X" that fits in 32 bits (the top bit makes it negative); nothing for anything else.
std::optional<std::int32_t> ParseIniInteger(std::string_view value);
