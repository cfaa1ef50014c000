/*
 * Fills the captions by index from the section named after the language, so captions[i] always
 * belongs to CaptionKeys[i], and looks up the recorded language in a section of its own, apart
 * from the texts.
 */
#include "app/settings/language_texts.h"

#include "app/settings/ini_file.h"

LanguageTexts ReadLanguageTexts(const IniFile& file, std::string_view language) {
    LanguageTexts texts;
    for (size_t i = 0; i < CaptionKeys.size(); ++i)
        texts.captions[i] = file.ReadString(language, CaptionKeys[i].key, CaptionKeys[i].defaultText);
    texts.noteTemplate = file.ReadString(language, NoteTemplateKey.key, NoteTemplateKey.defaultText);
    texts.locale = file.ReadString(language, LocaleKey.key, LocaleKey.defaultText);
    return texts;
}

std::string RecordedLanguage(const IniFile& file) {
    return file.ReadString("Language", "Actual", "English");
}
