#pragma once
// The texts that a language section of "Plovix.lng" gives the window, key by key with their
// English defaults, and the language that the file records. Never fails: a missing file,
// section or key gives the defaults.
#include <array>
#include <string>
#include <string_view>

class IniFile;

struct LanguageKey {
    std::string_view key;
    std::string_view defaultText;
};

// The captions in the order they are read and set: the list's three columns, then the menu items.
// The quotes item's key is spelled "Qoutes", and the list item's default access key is "t".
inline constexpr std::array<LanguageKey, 15> CaptionKeys = {{
    {"Form1ListView1Columns0Caption", "From:"},
    {"Form1ListView1Columns1Caption", "Subject:"},
    {"Form1ListView1Columns2Caption", "To:"},
    {"Form1SetNoteBkgColor1Caption", "Set note &background color..."},
    {"Form1SetListBkgColor1Caption", "Set &list background color..."},
    {"Form1SetTextBkgColor1Caption", "Set &text background color..."},
    {"Form1SetNoteFont1Caption", "Set note &font..."},
    {"Form1SetListFont1Caption", "Set list f&ont..."},
    {"Form1SetTextFont1Caption", "Set text fo&nt..."},
    {"Form1SetQoutesColor1Caption", "Set &quotes color..."},
    {"Form1Language1Caption", "L&anguage"},
    {"Form1AlwaysOnTop1Caption", "Al&ways on top"},
    {"Form1Note1Caption", "Not&e"},
    {"Form1List1Caption", "Lis&t"},
    {"Form1Message1Caption", "&Message"},
}};

inline constexpr LanguageKey NoteTemplateKey = {"PANEL_TEXT", "%s new e-mail(s) arrived!"};
// The locale of the toolkit's own texts in this language, such as "de"; none by default.
inline constexpr LanguageKey LocaleKey = {"Locale", ""};

struct LanguageTexts {
    // In the order of CaptionKeys; a key present with an empty value gives an empty caption.
    std::array<std::string, CaptionKeys.size()> captions;
    std::string noteTemplate;
    // Empty where the section names none.
    std::string locale;
};

LanguageTexts ReadLanguageTexts(const IniFile& file, std::string_view language);

// "Actual" of "[Language]"; "English" when the key or the section is missing.
std::string RecordedLanguage(const IniFile& file);
