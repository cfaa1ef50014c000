// The language file on the window: the first showing applies the recorded language and builds
// the submenu; a pick applies and records another. Each case is a small "Plovix.lng" in a
// program folder of the test's own.
#include "tests/app/window/language/language_window.h"

#include "platform/widgets/handler_guard.h"
#include "platform/widgets/panel.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/temp_folder.h"

#include <QAction>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

using Menu = std::vector<std::pair<std::string, bool>>;
using CaptionList = std::vector<std::string>;

// The position in this list is the shared index of all caption lists here and of CaptionKeyNames:
// 12 is the note item, 13 the list item and 14 the message item. A change of order has to be made
// in all of them.
const CaptionList CreationCaptions = {"From:",
                                      "Subject:",
                                      "To:",
                                      "Set note &background color...",
                                      "Set &list background color...",
                                      "Set &text background color...",
                                      "Set note &font...",
                                      "Set list f&ont...",
                                      "Set text fo&nt...",
                                      "Set &quotes color...",
                                      "L&anguage",
                                      "Al&ways on top",
                                      "Not&e",
                                      "Li&st",
                                      "&Message"};

// The defaults of the key table differ from the creation captions in the list item's access key.
CaptionList defaults() {
    // Works on a copy, with "Li&st" at index 13 turned into "Lis&t". That one moved access key is
    // how a test tells a window with the defaults applied from one whose language was never
    // applied.
    CaptionList captions = CreationCaptions;
    captions[13] = "Lis&t";
    return captions;
}

// Each text differs from the English one at the same index, so a caption that was not translated
// shows up in the comparison.
const CaptionList GermanCaptions = {"Von:",
                                    "Betreff:",
                                    "An:",
                                    "&Hintergrund der Notiz...",
                                    "Hintergrund der &Liste...",
                                    "Hintergrund des &Textes...",
                                    "&Schrift der Notiz...",
                                    "Schrift der L&iste...",
                                    "Schrift des Te&xtes...",
                                    "&Zitatfarbe...",
                                    "S&prache",
                                    "&Immer im Vordergrund",
                                    "N&otiz",
                                    "Lis&te",
                                    "&Nachricht"};

// The keys stand in the order of the caption lists, since section() pairs key and caption by
// index. A caption list passed there must not be longer than this array.
const char* const CaptionKeyNames[] = {"Form1ListView1Columns0Caption",
                                       "Form1ListView1Columns1Caption",
                                       "Form1ListView1Columns2Caption",
                                       "Form1SetNoteBkgColor1Caption",
                                       "Form1SetListBkgColor1Caption",
                                       "Form1SetTextBkgColor1Caption",
                                       "Form1SetNoteFont1Caption",
                                       "Form1SetListFont1Caption",
                                       "Form1SetTextFont1Caption",
                                       "Form1SetQoutesColor1Caption",
                                       "Form1Language1Caption",
                                       "Form1AlwaysOnTop1Caption",
                                       "Form1Note1Caption",
                                       "Form1List1Caption",
                                       "Form1Message1Caption"};

// A section with every key, lines ended by lineEnd.
std::string section(const std::string& head, const CaptionList& captions, const std::string& panelText,
                    const std::string& lineEnd = "\r\n") {
    // For "[English]" and the defaults the text begins "[English]", then
    // "Form1ListView1Columns0Caption=From:", each followed by lineEnd. The note's text comes last,
    // and the section ends with a line end, so another head can be appended directly.
    std::string text = head + lineEnd;
    for (size_t i = 0; i < captions.size(); ++i)
        text += std::string(CaptionKeyNames[i]) + "=" + captions[i] + lineEnd;
    return text + "PANEL_TEXT=" + panelText + lineEnd;
}

// These strings are built at program start from the caption lists above and are used in turn by
// ShowCases below. Initialization within a source file runs from top to bottom, so this order of
// definitions has to stay.
const std::string English = section("[English]", defaults(), "%s new e-mail(s) arrived!");
const std::string German = section("[Deutsch]", GermanCaptions, "%s neue E-Mail(s) angekommen!");

// Takes the list by value and returns the changed copy, so the shared constants stay as they are.
// The index must lie within the list.
CaptionList withCaption(CaptionList captions, size_t index, const std::string& caption) {
    captions[index] = caption;
    return captions;
}

// Gives each test its own program folder and at most one window at a time. Tests write the
// language file first and then call showWindow(), because the first showing is what reads it.
class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Collects error texts instead of opening a dialog that would wait for a user. The handler
        // holds this fixture's address, so it has to be taken out again before the fixture goes.
        platform::SetErrorDialog([this](const QString& text) { errors.push_back(text.toStdString()); });
    }
    void TearDown() override {
        // The window goes first, while the handler is still in place, so an error raised during
        // its destruction still lands in the list.
        form.reset();
        platform::SetErrorDialog({});
    }

    // The window of a run without arguments, shown for the first time with this message count.
    void showWindow(std::int32_t messageCount = 0) {
        form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
        // The count has to be set before show(), because the first showing puts it into the note:
        // 7 with "%s neue E-Mail(s) angekommen!" gives "7 neue E-Mail(s) angekommen!".
        MessageCount = messageCount;
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // FormShow runs right after the window is up.
        QCoreApplication::processEvents();
    }

    // Counts the direct entries of the submenu from 0, in the order of the sections in the file
    // and without the "[Language]" section. Once the languages are split into pages, these entries
    // are the pages.
    QAction* entry(int index) const { return form->Language1->actions().at(index); }

    // The folder is declared before the path that is made from it and before the window that uses
    // it. Members are destroyed in reverse, so the window is gone before the folder.
    TempFolder folder;
    std::string path = folder.file("Plovix.lng");
    std::vector<std::string> errors;
    std::unique_ptr<TForm1> form;
};

struct ShowCase {
    const char* catches;
    std::string file;
    std::int32_t messageCount;
    CaptionList captions;
    std::string note;
    // The text and check mark of each entry, in menu order.
    Menu menu;
    // The file afterwards; nothing means unchanged.
    std::optional<std::string> fileAfter;
};

// A key that the section lacks falls back to its default, which is why many cases change one
// caption of defaults(). The file changes just where "[Language]" is absent: a last line without a
// line end gets one, then a blank line and the new section follow. A file ending in "N&ote" thus
// continues with two line ends before "[Language]", while German, which already ends its last
// line, needs one more.
const std::vector<ShowCase> ShowCases = {
    {"a second language recorded: its texts, English listed first, it checked",
     "[Language]\r\nActual=Deutsch\r\n\r\n" + English + "\r\n" + German,
     7,
     GermanCaptions,
     "7 neue E-Mail(s) angekommen!",
     {{"English", false}, {"Deutsch", true}},
     std::nullopt},
    {"no language section: English applied and the section added, the rest kept",
     "; by hand\r\n[English]\r\nForm1Note1Caption=N&ote",
     2,
     withCaption(defaults(), 12, "N&ote"),
     "2 new e-mail(s) arrived!",
     {{"English", true}},
     "; by hand\r\n[English]\r\nForm1Note1Caption=N&ote\r\n\r\n[Language]\r\nActual=English\r\n"},
    {"no language section and no English one: the defaults",
     German,
     0,
     defaults(),
     "0 new e-mail(s) arrived!",
     {{"Deutsch", false}},
     German + "\r\n[Language]\r\nActual=English\r\n"},
    {"recorded in other letter case: its texts, no entry checked",
     "[Language]\r\nActual=deutsch\r\n" + English + German,
     1,
     GermanCaptions,
     "1 neue E-Mail(s) angekommen!",
     {{"English", false}, {"Deutsch", false}},
     std::nullopt},
    {"a recorded language without a section: the defaults",
     "[Language]\r\nActual=Magyar\r\n" + German,
     0,
     defaults(),
     "0 new e-mail(s) arrived!",
     {{"Deutsch", false}},
     std::nullopt},
    {"a blank after the head's bracket names an entry ending in ]",
     "[Language]\r\nActual=Deutsch\r\n[Deutsch] \r\nForm1Note1Caption=N&otiz\r\n",
     0,
     withCaption(defaults(), 12, "N&otiz"),
     "0 new e-mail(s) arrived!",
     {{"Deutsch]", false}},
     std::nullopt},
    {"a note text without %s stays as it is",
     "[Language]\r\nActual=X\r\n[X]\r\nPANEL_TEXT=Post!\r\n",
     5,
     defaults(),
     "Post!",
     {{"X", true}},
     std::nullopt},
    {"only the first of two %s is the count, a negative one with its sign",
     "[Language]\r\nActual=X\r\n[X]\r\nPANEL_TEXT=%s of %s\r\n",
     -3,
     defaults(),
     "-3 of %s",
     {{"X", true}},
     std::nullopt},
    {"a key with an empty value gives an empty caption",
     "[Language]\r\nActual=X\r\n[X]\r\nForm1Message1Caption=\r\nPANEL_TEXT=\r\n",
     4,
     withCaption(defaults(), 14, ""),
     "",
     {{"X", true}},
     std::nullopt},
    {"lone LF line ends",
     "[Language]\nActual=Deutsch\n" + section("[Deutsch]", GermanCaptions, "%s neue", "\n"),
     3,
     GermanCaptions,
     "3 neue",
     {{"Deutsch", true}},
     std::nullopt},
    {"UTF-8 texts as the system code page gives them",
     "[Language]\r\nActual=\xD0\xA0\xD1\x83\xD1\x81\r\n[\xD0\xA0\xD1\x83\xD1\x81]\r\nForm1Note1Caption="
     "\xD0\x97\xD0\xB0&"
     "\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB0\r\n",
     0,
     withCaption(defaults(), 12, "\xD0\x97\xD0\xB0&\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB0"),
     "0 new e-mail(s) arrived!",
     {{"\xD0\xA0\xD1\x83\xD1\x81", true}},
     std::nullopt},
};

TEST_F(LanguageTest, FirstShowingCases) {
    for (const ShowCase& c : ShowCases) {
        SCOPED_TRACE(c.catches);
        // The file has to be in place before the window is shown, and it replaces what the
        // previous case left behind.
        WriteBytes(path, c.file);
        showWindow(c.messageCount);
        EXPECT_EQ(Captions(*form), c.captions);
        EXPECT_EQ(Note(*form), c.note);
        EXPECT_EQ(form->Panel1->accessibleName().toStdString(), c.note) << "a screen reader hears the note";
        EXPECT_EQ(LanguageMenu(*form), c.menu);
        // A case without fileAfter expects the very bytes it started with, so even a rewrite that
        // altered nothing but line ends would be noticed.
        EXPECT_EQ(ReadBytes(path), c.fileAfter.value_or(c.file));
        EXPECT_TRUE(errors.empty());
        // Destroys this window before the next case builds one. Assigning a new window in
        // showWindow() would otherwise construct it while the old one still exists.
        form.reset();
    }
}

TEST_F(LanguageTest, WithoutTheFileTheCreationTextsStayAndTheSubmenuStaysEmpty) {
    showWindow(3);
    // Compared with the creation captions and not the defaults: "Li&st" at index 13 shows that no
    // language was applied, not even English. The note stays empty for the same reason, although
    // the count is 3.
    EXPECT_EQ(Captions(*form), CreationCaptions);
    EXPECT_EQ(Note(*form), "");
    EXPECT_TRUE(LanguageMenu(*form).empty());
    EXPECT_EQ(LanguageName, "English");
    EXPECT_FALSE(std::filesystem::exists(path)) << "the system never creates the file";
    EXPECT_TRUE(errors.empty());
}

TEST_F(LanguageTest, PickingAnEntryAppliesAndRecordsItTwiceOver) {
    // Kept apart from the first section so that the whole file can be compared after each pick:
    // the recorded name may change, while all bytes of the tail stay.
    const std::string tail = "\r\n" + English + "\r\n" + German;
    WriteBytes(path, "[Language]\r\nActual=English\r\n" + tail);
    showWindow(9);
    ASSERT_EQ(LanguageMenu(*form), (Menu{{"English", true}, {"Deutsch", false}}));

    // The second round triggers an entry that is already checked. It must keep its mark and leave
    // the same captions, note and file bytes as the first.
    for (int pick = 0; pick < 2; ++pick) {
        SCOPED_TRACE(pick == 0 ? "first pick" : "second pick of the same entry");
        entry(1)->trigger();
        EXPECT_EQ(LanguageMenu(*form), (Menu{{"English", false}, {"Deutsch", true}}));
        EXPECT_EQ(Captions(*form), GermanCaptions);
        EXPECT_EQ(Note(*form), "9 neue E-Mail(s) angekommen!");
        EXPECT_EQ(LanguageName, "Deutsch");
        EXPECT_EQ(ReadBytes(path), "[Language]\r\nActual=Deutsch\r\n" + tail);
    }
    entry(0)->trigger();
    EXPECT_EQ(LanguageMenu(*form), (Menu{{"English", true}, {"Deutsch", false}}));
    EXPECT_EQ(Captions(*form), defaults());
    EXPECT_EQ(ReadBytes(path), "[Language]\r\nActual=English\r\n" + tail);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LanguageTest, AnEntryEndingInABracketFindsNoSectionAndShowsTheDefaults) {
    // The first 9 characters of German are "[Deutsch]", so the blank lands between the bracket and
    // the line end.
    WriteBytes(path, "[Language]\r\nActual=Deutsch\r\n" + German.substr(0, 9) + " " + German.substr(9));
    showWindow();
    ASSERT_EQ(Captions(*form), GermanCaptions) << "the reader trims the head";
    ASSERT_EQ(LanguageMenu(*form), (Menu{{"Deutsch]", false}}));
    // Records "Deutsch]", the entry's own text. The trimmed head reads as "Deutsch", so no section
    // matches and the captions fall back to the defaults, while the picked entry still gets the
    // mark.
    entry(0)->trigger();
    EXPECT_EQ(Captions(*form), defaults());
    EXPECT_EQ(Note(*form), "0 new e-mail(s) arrived!");
    EXPECT_EQ(LanguageMenu(*form), (Menu{{"Deutsch]", true}}));
    EXPECT_EQ(LanguageName, "Deutsch]");
}

// The Cancel button of the toolkit's color picker, as the color commands open it.
std::string colorPickerCancel() {
    QColorDialog dialog;
    // A native dialog would bring its own button texts. The toolkit's own takes them from the
    // translators installed when it is built, so a new dialog is made on each call. Without a
    // button box the result is empty, which matches no expected text.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Cancel)->text().toStdString() : "";
}

// What the toolkit's translation for the system's language calls the Cancel button.
std::string systemsCancel() {
    // Loaded just to be asked for its text and never installed, so the application's translators
    // are not disturbed. If the file or the entry is absent, the English source text is the
    // answer.
    QTranslator system;
    const bool loaded = system.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString text = loaded ? system.translate("QPlatformTheme", "Cancel") : QString();
    return text.isEmpty() ? "Cancel" : text.toStdString();
}

TEST_F(LanguageTest, TheToolkitsDialogsFollowTheLocaleThatTheSectionNames) {
    const std::string sections =
        English + "[Deutsch]\r\nLocale=de\r\n[Magyar]\r\nlocale=hu\r\n" + "[Nowhere]\r\nLocale=xx\r\n";
    WriteBytes(path, "[Language]\r\nActual=English\r\n" + sections);
    showWindow();
    struct Case {
        const char* catches;
        int entry;
        std::string cancel;
    };
    // The cases share one window and their order matters. The entry without a locale comes after
    // Hungarian, so it shows that the earlier translation is taken out again, and the last pick,
    // Nowhere, is the name expected in the file afterwards.
    const Case cases[] = {
        {"Locale=de gives the toolkit's German", 1, "Abbrechen"},
        {"the key in any letter case, Hungarian", 2, "M\xC3\xA9gse"},
        {"a section without the key goes back to the system's language", 0, systemsCancel()},
        {"a locale without a translation leaves the toolkit's English", 3, "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        entry(c.entry)->trigger();
        EXPECT_EQ(colorPickerCancel(), c.cancel);
    }
    EXPECT_EQ(ReadBytes(path), "[Language]\r\nActual=Nowhere\r\n" + sections) << "the key is written nowhere";
    EXPECT_TRUE(errors.empty());
}

TEST_F(LanguageTest, ShowingTheWindowAgainAddsNothing) {
    WriteBytes(path, "[Language]\r\nActual=Deutsch\r\n" + English + German);
    showWindow();
    const Menu menu = LanguageMenu(*form);
    ASSERT_EQ(menu.size(), 2u);
    entry(0)->trigger();
    // Read after the pick, so the comparison at the end sees just what the later showings do to
    // the file. The pick also moves the language away from the one first applied.
    const std::string recorded = ReadBytes(path);

    // "Always on top" twice over: off and on again.
    for (const bool onTop : {false, true}) {
        // The option starts switched on, so the first trigger turns it off and the second on
        // again. Events are processed after each, so that a handler queued by the new showing has
        // run before anything is compared.
        form->AlwaysOnTop1->trigger();
        ASSERT_EQ(form->StaysOnTop(), onTop);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }
    // A window hidden and shown again.
    form->hide();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();

    // Building the submenu a second time would leave more than these two entries.
    EXPECT_EQ(LanguageMenu(*form), (Menu{{"English", true}, {"Deutsch", false}}));
    EXPECT_EQ(Captions(*form), defaults()) << "nothing applied again";
    EXPECT_EQ(ReadBytes(path), recorded);
}

// Opens a page of the submenu as a user does, then closes it.
void openPage(const QAction& page) {
    // Showing a page is what fills it. popup() returns at once, unlike exec(), so the page can be
    // hidden right away, and its entries remain for the test to read.
    page.menu()->popup(QPoint(0, 0));
    page.menu()->hide();
}

TEST_F(LanguageTest, ManyLanguagesGoIntoPagesWithOneMarkAcrossThem) {
    std::string file = "[Language]\r\nActual=L2\r\n";
    // Each section's note text is its own number without a %s, so the note tells exactly which
    // section was applied. 2500 sections make two pages of 1000 and a last one of 500.
    for (int n = 1; n <= 2500; ++n)
        file += "[L" + std::to_string(n) + "]\r\nPANEL_TEXT=" + std::to_string(n) + "\r\n";
    WriteBytes(path, file);
    // Uses EXPECT for the check because the fatal ASSERT form returns without a value, which a
    // lambda returning a list does not allow.
    const auto pageTitles = [&] {
        std::vector<std::string> titles;
        for (const QAction* page : form->Language1->actions()) {
            titles.push_back(page->text().toStdString());
            EXPECT_TRUE(page->menu()) << titles.back() << " is no page";
        }
        return titles;
    };
    // The entries of the pages opened in the given order, listed in the menu's order, and the
    // names of those checked.
    std::vector<QAction*> entries;
    // Collects from all pages, but a page not yet opened has no entries to give. The pointers
    // belong to the window's menus, so they are stale once the form is reset, until this runs
    // again.
    const auto openPages = [&](std::initializer_list<int> order) {
        for (const int page : order)
            openPage(*form->Language1->actions().at(page));
        entries.clear();
        for (const QAction* page : form->Language1->actions())
            for (QAction* entry : page->menu()->actions())
                entries.push_back(entry);
    };
    const auto checked = [&] {
        std::vector<std::string> names;
        for (const QAction* entry : entries)
            if (entry->isChecked()) names.push_back(entry->text().toStdString());
        return names;
    };

    {
        SCOPED_TRACE("pages opened before any pick");
        showWindow();
        EXPECT_EQ(pageTitles(), (std::vector<std::string>{"L1 - L1000", "L1001 - L2000", "L2001 - L2500"}));
        // Page 0 is opened twice and the last page first. Filling again on the second opening
        // would give 3500 entries instead of 2500, and the entries must still come in file order.
        openPages({2, 0, 1, 0});
        ASSERT_EQ(entries.size(), 2500u) << "each page filled once";
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i]->text().toStdString(), "L" + std::to_string(i + 1)) << "in file order";
        EXPECT_EQ(checked(), std::vector<std::string>{"L2"});
        // Index 1499 is L1500, on the second page, while the mark so far is on L2 of the first
        // page. The pick has to clear a mark outside its own page.
        entries[1499]->trigger();
        EXPECT_EQ(checked(), std::vector<std::string>{"L1500"}) << "the mark of another page cleared";
        EXPECT_EQ(Note(*form), "1500");
        entries[1]->trigger();
        EXPECT_EQ(checked(), std::vector<std::string>{"L2"});
    }
    {
        SCOPED_TRACE("a page first opened after a pick on another, which holds the same name");
        form.reset();
        // Both names have the same length, and the file now holds two L1500 sections, the 1500th
        // and the last. The written file records L2 again, whatever was picked before.
        file.replace(file.find("[L2500]"), 7, "[L1500]");
        WriteBytes(path, file);
        showWindow();
        openPages({2});
        // Picks the second L1500 while the pages with L2 and the first L1500 are still unfilled.
        // When those are opened next, neither may be marked: not L2, recorded at the start, and
        // not the entry that merely shares the picked name.
        entries.back()->trigger();
        openPages({0, 1});
        ASSERT_EQ(entries.size(), 2500u);
        EXPECT_EQ(checked(), std::vector<std::string>{"L1500"});
        EXPECT_TRUE(entries.back()->isChecked()) << "the entry picked, not the first of its name";
        // The 24 characters are 12 for "[Language]" with its line end and 12 for "Actual=L1500".
        EXPECT_EQ(ReadBytes(path).substr(0, 24), "[Language]\r\nActual=L1500");
    }
}

TEST_F(LanguageTest, AListTallerThanTheScreenStaysOnItAndScrolls) {
    struct Case {
        const char* catches;
        int languages;
        // The page opened; none for the submenu itself.
        std::optional<int> page;
    };
    // 200 languages stay directly in the submenu, while 1500 are split, so that page 0 holds a
    // full 1000.
    const Case cases[] = {
        {"a submenu of 200 entries", 200, std::nullopt},
        {"a page of 1000 entries", 1500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        std::string file = "[Language]\r\nActual=L1\r\n";
        for (int n = 1; n <= c.languages; ++n)
            file += "[L" + std::to_string(n) + "]\r\n";
        WriteBytes(path, file);
        showWindow();
        QMenu* menu = c.page ? form->Language1->actions().at(*c.page)->menu() : form->Language1;
        // Has to come before the last entry is asked for, because a page has no entries until it
        // is shown.
        menu->popup(QPoint(0, 0));
        // The last entry made active is scrolled into view, not laid out in a column past the edge.
        menu->setActiveAction(menu->actions().back());
        EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(menu->actions().back())));
        menu->hide();
        // Closes this window before the next case writes its file and builds another.
        form.reset();
    }
}

} // namespace
