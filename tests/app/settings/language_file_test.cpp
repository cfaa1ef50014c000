// "Plovix.lng" without the window: the submenu's entries from the raw lines, and the record of
// the language in use written into the file with every other byte kept.
#include "app/settings/actual_language.h"
#include "app/settings/ini_file.h"
#include "app/settings/language_file.h"
#include "app/settings/language_texts.h"
#include "platform/core/inout_error.h"
#include "tests/platform/temp_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct EntriesCase {
    const char* catches;
    std::string text;
    std::vector<std::string> entries;
};

// The expected names fit one rule: a line whose first byte is "[" is a head, and its name is the
// line without its first and last character. "[Deutsch] " with a blank at the end therefore gives
// "Deutsch]", and "[" alone gives "". The language section is left out only when that name is
// exactly "Language", so "language" and "Language]" are listed like other names.
const std::vector<EntriesCase> EntriesCases = {
    {"heads in order, keys and the language section skipped",
     "[Language]\r\nActual=Deutsch\r\n[English]\r\nPANEL_TEXT=x\r\n[Deutsch]\r\n",
     {"English", "Deutsch"}},
    {"a blank after the head's bracket", "[Deutsch] \r\n", {"Deutsch]"}},
    {"the language head in small letters is an entry", "[language]\r\n", {"language"}},
    {"the language head with a blank is an entry", "[Language] \r\n", {"Language]"}},
    {"a blank in front is no head", " [Deutsch]\r\n", {}},
    {"a lone bracket gives an empty name", "[\r\n", {""}},
    {"lone LF line ends", "[English]\nA=1\n[Deutsch]\n", {"English", "Deutsch"}},
    {"lone CR line ends", "[English]\rA=1\r[Deutsch]", {"English", "Deutsch"}},
    {"LF after CR belongs to the line end", "[English]\r\n\r\n[Deutsch]\r\n", {"English", "Deutsch"}},
    {"Ctrl-Z ends the text", "[English]\r\n\x1a[Deutsch]\r\n", {"English"}},
    {"bytes above 127 stay", "[\xD0\xA0\xD1\x83\xD1\x81]\r\n", {"\xD0\xA0\xD1\x83\xD1\x81"}},
    {"an empty file", "", {}},
};

TEST(LanguageEntries, Cases) {
    for (const EntriesCase& c : EntriesCases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(LanguageEntries(c.text), c.entries);
    }
}

// The numbers used with captions are positions in CaptionKeys, so a change of order in that table
// breaks them: 0 and 1 are column captions, 9 is the quotes color item, 13 the list item and 14
// the entry of Form1Message1Caption.
TEST(ReadLanguageTexts, KeysOfTheSectionWithTheDefaultsForTheMissingOnes) {
    // Both spellings of the quotes key stand in the section with different values, so a reader
    // that asked for the other one would give "not the key" at index 9. "Topic:" stands only under
    // [English], where a lookup that strayed out of the asked section would find it.
    const IniFile file = IniFile::FromText("[Deutsch]\r\n"
                                           "form1listview1columns0caption = Von:\r\n"
                                           "Form1SetQoutesColor1Caption=&Zitatfarbe...\r\n"
                                           "Form1SetQuotesColor1Caption=not the key\r\n"
                                           "Form1Message1Caption=\r\n"
                                           "PANEL_TEXT=%s neue E-Mail(s)\r\n"
                                           "[English]\r\n"
                                           "Form1ListView1Columns1Caption=Topic:\r\n");
    const LanguageTexts texts = ReadLanguageTexts(file, "DEUTSCH");
    EXPECT_EQ(texts.captions[0], "Von:") << "names without regard to case, the value trimmed";
    EXPECT_EQ(texts.captions[1], "Subject:") << "another section's key does not count";
    EXPECT_EQ(texts.captions[9], "&Zitatfarbe...") << "the quotes item's key is spelled Qoutes";
    EXPECT_EQ(texts.captions[13], "Lis&t") << "the list item's default takes t as its access key";
    EXPECT_EQ(texts.captions[14], "") << "an empty value is an empty caption, not the default";
    EXPECT_EQ(texts.noteTemplate, "%s neue E-Mail(s)");

    const LanguageTexts missing = ReadLanguageTexts(file, "Magyar");
    for (size_t i = 0; i < CaptionKeys.size(); ++i)
        EXPECT_EQ(missing.captions[i], CaptionKeys[i].defaultText);
    EXPECT_EQ(missing.noteTemplate, "%s new e-mail(s) arrived!");
}

// Missing and empty are different answers: without the key, or with the key only in another
// section, the result is "English", while "Actual=" gives the empty string. Section and key match
// in any letter case, and blanks around the value are dropped, so "ACTUAL= magyar " gives
// "magyar".
TEST(RecordedLanguage, ActualOfTheLanguageSectionOrEnglish) {
    EXPECT_EQ(RecordedLanguage(IniFile::FromText("[language]\nACTUAL= magyar \n")), "magyar");
    EXPECT_EQ(RecordedLanguage(IniFile::FromText("[Language]\r\nOther=x\r\n")), "English");
    EXPECT_EQ(RecordedLanguage(IniFile::FromText("[English]\r\nActual=Deutsch\r\n")), "English");
    EXPECT_EQ(RecordedLanguage(IniFile::FromText("[Language]\r\nActual=\r\n")), "");
}

struct ActualCase {
    const char* catches;
    std::string before;
    std::string name;
    std::string after;
};

// A key that is found changes only behind its "=", so "  ACTUAL = English  " becomes "  ACTUAL
// =Magyar". A missing key goes behind the last non-empty line of its section. A missing section
// goes to the end of the text behind one empty line, or straight to the start of an empty file.
// Added lines end in CR LF. Ctrl-Z counts as the end of the text, so the new section is put before
// it and the bytes from there on follow unchanged.
const std::vector<ActualCase> ActualCases = {
    {"value replaced, the rest byte for byte",
     "; texts\r\n[Language]\r\nActual=English\r\n\r\n[English]\r\nPANEL_TEXT=%s\r\n", "Deutsch",
     "; texts\r\n[Language]\r\nActual=Deutsch\r\n\r\n[English]\r\nPANEL_TEXT=%s\r\n"},
    {"key spelling and all before the = kept", "[language]\r\n  ACTUAL = English  \r\n", "Magyar",
     "[language]\r\n  ACTUAL =Magyar\r\n"},
    {"the same name writes the same bytes", "[Language]\r\nActual=English\r\n", "English",
     "[Language]\r\nActual=English\r\n"},
    {"only the first key of that name", "[Language]\r\nActual=a\r\nActual=b\r\n", "c",
     "[Language]\r\nActual=c\r\nActual=b\r\n"},
    {"a key of that name in another section stays", "[English]\r\nActual=x\r\n[Language]\r\nActual=y\r\n",
     "z", "[English]\r\nActual=x\r\n[Language]\r\nActual=z\r\n"},
    {"a lone LF line end kept", "[Language]\nActual=English\n[English]\n", "Deutsch",
     "[Language]\nActual=Deutsch\n[English]\n"},
    {"a value on a last line without line end", "[Language]\r\nActual=English", "Deutsch",
     "[Language]\r\nActual=Deutsch"},
    {"missing key after the section's last non-empty line", "[Language]\r\nOther=1\r\n\r\n[English]\r\n",
     "Deutsch", "[Language]\r\nOther=1\r\nActual=Deutsch\r\n\r\n[English]\r\n"},
    {"missing key in a section that has only its head", "[Language]\r\n[English]\r\n", "Deutsch",
     "[Language]\r\nActual=Deutsch\r\n[English]\r\n"},
    {"missing key in a last section without line end", "[English]\r\n[Language]", "Deutsch",
     "[English]\r\n[Language]\r\nActual=Deutsch\r\n"},
    {"a head without ] is no section and no key", "[Language]\r\n[Actual=x\r\n", "Deutsch",
     "[Language]\r\n[Actual=x\r\nActual=Deutsch\r\n"},
    {"missing section after an empty line", "[English]\r\nPANEL_TEXT=x\r\n", "English",
     "[English]\r\nPANEL_TEXT=x\r\n\r\n[Language]\r\nActual=English\r\n"},
    {"missing section, the file already ends with an empty line", "[English]\r\n\r\n", "English",
     "[English]\r\n\r\n[Language]\r\nActual=English\r\n"},
    {"missing section, a last line without CR LF", "[English]\r\nPANEL_TEXT=x", "English",
     "[English]\r\nPANEL_TEXT=x\r\n\r\n[Language]\r\nActual=English\r\n"},
    {"missing section in an empty file", "", "English", "[Language]\r\nActual=English\r\n"},
    {"a head with a blank after ] names the section", "[Language] \r\nActual=a\r\n", "b",
     "[Language] \r\nActual=b\r\n"},
    {"what follows Ctrl-Z stays behind the new section", "[English]\r\n\x1a[Language]\r\n", "English",
     "[English]\r\n\r\n[Language]\r\nActual=English\r\n\x1a[Language]\r\n"},
};

TEST(WithActualLanguage, Cases) {
    for (const ActualCase& c : ActualCases) {
        SCOPED_TRACE(c.catches);
        EXPECT_EQ(WithActualLanguage(c.before, c.name), c.after);
    }
}

class RecordLanguageTest : public ::testing::Test {
  protected:
    // Must stay declared before path: members are initialized in the order of declaration, and
    // path is built from the folder.
    TempFolder folder;
    std::string path = LanguageFilePath(folder.path());
};

TEST_F(RecordLanguageTest, ReplacesTheFileKeepingItsPermissions) {
    WriteBytes(path, "[Language]\r\nActual=English\r\n");
    ::chmod(path.c_str(), 0640);
    // Root replaces a user's file: it stays the user's.
    if (::geteuid() == 0) {
        // User 65534 is not root, so a replacement that merely took the owner of the running
        // process would show up as uid 0 in the comparison below. Only root may give a file away,
        // hence the condition.
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ::stat(path.c_str(), &before);

    EXPECT_EQ(RecordLanguage(path, "Deutsch"), "[Language]\r\nActual=Deutsch\r\n");

    EXPECT_EQ(ReadBytes(path), "[Language]\r\nActual=Deutsch\r\n");
    struct stat after {};
    ::stat(path.c_str(), &after);
    // The old file still exists while its replacement is written, so the two cannot share an inode
    // number. An equal number would mean that the file was overwritten in place.
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file renamed over the old one";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file left";
}

TEST_F(RecordLanguageTest, ALinkStaysALink) {
    const std::string target = folder.file("shared.lng");
    WriteBytes(target, "[Language]\r\nActual=English\r\n");
    // A rename onto the link itself would put a plain file in its place and leave the target at
    // "English". The two checks at the end catch one half of that each.
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    RecordLanguage(path, "Magyar");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadBytes(target), "[Language]\r\nActual=Magyar\r\n");
}

TEST_F(RecordLanguageTest, AFolderInsteadOfTheFileIsAnErrorWithThePath) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    try {
        RecordLanguage(path, "Deutsch");
        FAIL() << "no error";
    } catch (const platform::InOutError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.reason(), "Unable to write to " + path);
    }
}

// Runs the record as the unprivileged user "nobody" when the test runs as root, who may write
// anything. Exit status: 0 error with the path and the file unchanged, 1 written, 2 wrong error,
// 3 the file changed anyway, 4 set-up failed.
int recordAsUserWhoMayNotWrite(const std::string& path, const std::string& folder, mode_t fileMode,
                               mode_t folderMode, const std::string& name = "Deutsch") {
    // Giving up root by setuid cannot be undone, so it happens in a child, and the test process
    // keeps its rights for the next call and for cleaning up.
    const pid_t child = ::fork();
    if (child == 0) {
        // The modes are set after the change of user, which works only because that user owns the
        // file and the folder; SetUp sees to that. The child leaves by _exit so that it neither
        // runs exit handlers nor flushes output buffers copied from the parent.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(4);
        ::chmod(path.c_str(), fileMode);
        ::chmod(folder.c_str(), folderMode);
        const std::string before = ReadBytes(path);
        int status = 1;
        try {
            RecordLanguage(path, name);
        } catch (const platform::InOutError& error) {
            status = error.reason() == "Unable to write to " + path && error.path() == path ? 0 : 2;
        }
        // Only the expected error goes on to this comparison, so a status of 0 stands for both:
        // the right error came, and the bytes are the same.
        if (status == 0 && ReadBytes(path) != before) status = 3;
        ::chmod(folder.c_str(), 0755);
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status. None of the child's own codes is -1, so the
    // caller's comparison fails.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RecordLanguageAsUserTest : public RecordLanguageTest {
  protected:
    void SetUp() override {
        WriteBytes(path, "[Language]\r\nActual=English\r\n");
        // The unprivileged user must reach the folder and own the file.
        ::chmod(folder.path().c_str(), 0755);
        // Under root the helper's child becomes user 65534, so both are handed to that user;
        // otherwise the running user already owns them. A failed ASSERT here keeps the test body
        // from running.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.path().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
    }
};

TEST_F(RecordLanguageAsUserTest, AReadOnlyFileInAWritableFolderIsNotReplaced) {
    // Mode 0755 would let the owner of the folder rename a new file over the old one, because a
    // rename asks for rights on the folder, not on the file. The refusal has to come from the
    // file's own 0444.
    EXPECT_EQ(recordAsUserWhoMayNotWrite(path, folder.path(), 0444, 0755), 0);
    EXPECT_EQ(ReadBytes(path), "[Language]\r\nActual=English\r\n");
}

TEST_F(RecordLanguageAsUserTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    // In turn: a name as long as the one recorded, a shorter one, which must leave no tail of the
    // longer file behind, and a longer one.
    for (const std::string name : {"Deutsch", "Magyar", "English"}) {
        SCOPED_TRACE(name);
        // In a 0555 folder no temporary file can be made, so the wanted status is 1, written,
        // despite the helper's name. The file is not reset between the rounds; each name
        // overwrites the one before.
        EXPECT_EQ(recordAsUserWhoMayNotWrite(path, folder.path(), 0644, 0555, name), 1);
        EXPECT_EQ(ReadBytes(path), "[Language]\r\nActual=" + name + "\r\n");
    }
}

// Valid UTF-8: the system code page of this platform, in which captions reach the toolkit.
bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xD0 shifted right by 5 is 6, so it
        // begins a sequence of two bytes. A continuation byte such as 0x83 fits no row and gives
        // 0, which is refused below.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // Must come before the loop, which would otherwise read past the end of a text that breaks
        // off inside a character.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

// The character at position as one UTF-8 sequence, ASCII letters in small case.
std::string accessKey(const std::string& caption, size_t position) {
    const auto lead = static_cast<unsigned char>(caption[position]);
    if (lead < 0x80) return std::string(1, static_cast<char>(std::tolower(lead)));
    const size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    return caption.substr(position, length);
}

TEST(ShippedLanguageFile, RecordsEnglishAndGivesEveryKeyInEveryLanguage) {
    const std::string text = ReadBytes(PVX_SHIPPED_LANGUAGE_FILE);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(isUtf8(text));
    for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', lf + 1))
        ASSERT_TRUE(lf > 0 && text[lf - 1] == '\r') << "CR LF line ends, at byte " << lf;
    ASSERT_TRUE(text.ends_with("\r\n"));

    const IniFile file = IniFile::FromText(text);
    EXPECT_EQ(RecordedLanguage(file), "English");
    const std::vector<std::string> languages = LanguageEntries(text);
    EXPECT_EQ(languages,
              (std::vector<std::string>{"English", "Deutsch", "Magyar",
                                        "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"}));
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        std::vector<std::string> accessKeys;
        for (size_t i = 0; i < CaptionKeys.size(); ++i) {
            const std::optional<std::string> caption = file.Value(language, CaptionKeys[i].key);
            // Stops the whole test, because the lines below dereference the value. The file is
            // asked directly, since ReadLanguageTexts would cover a missing key with its default.
            ASSERT_TRUE(caption && !caption->empty()) << CaptionKeys[i].key;
            const size_t amp = caption->find('&');
            if (i < 3) {
                EXPECT_EQ(amp, std::string::npos) << "no access key in a column caption";
                continue;
            }
            ASSERT_NE(amp, std::string::npos) << CaptionKeys[i].key << " has an access key";
            const std::string key = accessKey(*caption, amp + 1);
            // The list starts empty for each language, so a letter may serve again in another
            // language but not for two items of the same one.
            EXPECT_EQ(std::count(accessKeys.begin(), accessKeys.end(), key), 0)
                << CaptionKeys[i].key << ": one access key per menu item";
            accessKeys.push_back(key);
        }
        const std::optional<std::string> note = file.Value(language, NoteTemplateKey.key);
        ASSERT_TRUE(note);
        EXPECT_NE(note->find("%s"), std::string::npos) << "the note shows the count";
    }
}

} // namespace
