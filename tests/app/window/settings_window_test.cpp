// "Plovix.cfg" read into a real window and written from it, in a program folder of each test's own.
#include "app/settings/settings_lines.h"
#include "app/window/pvx_u1.h"
#include "app/window/settings_file.h"
#include "platform/core/replacement_file.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/widget_color.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/temp_folder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace {

// Drives a real TForm1 through a settings round trip: bytes are put in "Plovix.cfg", a window is
// built on that folder, its widgets are checked, and in some tests WriteSettings or a close puts
// the bytes back for comparison. The fixture owns the folder, the window and the list of reported
// errors. A settings file has to be on disk before the window is built, because it is read while
// the form is created. Expected bytes come from the creation fixture, from the starter file or
// from an earlier write in the same test.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class SettingsWindowTest : public ::testing::Test {
  protected:
    // Errors the program would show in a dialog are collected instead, so a test can assert that
    // none came up and no dialog waits for a click. The handler holds this, so it must not outlive
    // the fixture.
    void SetUp() override {
        platform::SetErrorDialog([this](const QString& text) { errors.push_back(text.toStdString()); });
    }
    // The window goes first, while its errors still have a handler to land in; then the handler is
    // taken away before the errors vector it points to is destroyed.
    void TearDown() override {
        form.reset();
        platform::SetErrorDialog({});
    }

    // A run without arguments: FormCreate only reads the settings, and closing only writes them.
    TForm1& open() {
        // The new form is fully built before the assignment destroys an old one. A test that opens
        // twice resets form first, or two windows would exist at once for a moment.
        form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
        return *form;
    }
    // Replaces the whole file, so keys left out of the text are absent, not carried over from an
    // earlier case.
    TForm1& openWith(const std::string& settings) {
        WriteBytes(cfg(), settings);
        return open();
    }
    std::string cfg() const { return SettingsFilePath(folder.path()); }

    TempFolder folder;
    std::vector<std::string> errors;
    std::unique_ptr<TForm1> form;
};

platform::FontRecord fontOf(const QWidget& pane) {
    return platform::FontRecordOf(pane);
}

TEST_F(SettingsWindowTest, ClosingAnUnchangedWindowWithoutAFileWritesTheCreationValues) {
    TForm1& window = open();
    ASSERT_TRUE(window.close());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ReadBytes(cfg()), ReadBytes(PVX_SETTINGS_FIXTURES "/creation.cfg"));
    struct stat st {};
    // The stat succeeds only if the close created the file, since the folder held none before. The
    // mask drops the file type bits: 0100600 & 0777 is 0600.
    ASSERT_EQ(::stat(cfg().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the user's look is the user's";
}

// A missing file and an empty one differ. Without a file the first column keeps its 50 pixels and
// the panel clBtnFace; the zero-byte file in the next test gives 200 and clBlue.
TEST_F(SettingsWindowTest, NoFileLeavesTheCreationValues) {
    TForm1& window = open();
    EXPECT_EQ(window.Bounds(), QRect(255, 208, 597, 434));
    EXPECT_EQ(platform::WidgetColor(*window.Panel1), clBtnFace);
    EXPECT_EQ(window.ListView1->columnWidth(0), 50);
    EXPECT_EQ(fontOf(*window.ListView1).charset, 238);
}

// With no keys to find, each value falls back to its reading default, and these defaults are not
// the values the form is created with.
TEST_F(SettingsWindowTest, AZeroByteFileGivesEveryDefault) {
    TForm1& window = openWith("");
    EXPECT_EQ(platform::WidgetColor(*window.Panel1), clBlue);
    EXPECT_EQ(platform::WidgetColor(*window.ListView1), clBlue);
    EXPECT_EQ(platform::WidgetColor(*window.Memo1), clBlue);
    EXPECT_EQ(platform::WidgetColor(*window.Memo2), clBlue);
    EXPECT_EQ(window.Memo1->ColorRules().Items(0).DefKeyColor, clBlue);
    // The casts give the list one element type; the three panes are of different classes, and the
    // class name in the message tells which one failed.
    for (const QWidget* pane : {static_cast<QWidget*>(window.Panel1), static_cast<QWidget*>(window.ListView1),
                                static_cast<QWidget*>(window.Memo1)}) {
        const platform::FontRecord font = fontOf(*pane);
        EXPECT_EQ(font.font.family(), QStringLiteral("System")) << pane->metaObject()->className();
        EXPECT_EQ(font.font.pointSize(), 10);
        EXPECT_EQ(font.color, clYellow);
        EXPECT_EQ(font.charset, 0);
        EXPECT_TRUE(font.font.bold()) << "the style stays";
    }
    EXPECT_TRUE(window.Note1->isChecked() && window.List1->isChecked() && window.Message1->isChecked());
    EXPECT_FALSE(window.Panel1->isHidden());
    EXPECT_FALSE(window.ListView1->isHidden());
    EXPECT_FALSE(window.Memo1->isHidden());
    EXPECT_TRUE(window.StaysOnTop());
    EXPECT_TRUE(window.AlwaysOnTop1->isChecked());
    EXPECT_EQ(window.Bounds(), QRect(100, 200, 440, 100));
    EXPECT_EQ(window.Panel1->height(), 100);
    EXPECT_EQ(window.ListView1->height(), 200);
    EXPECT_EQ(window.ListView1->columnWidth(0), 200);
    EXPECT_EQ(window.ListView1->columnWidth(1), 200);
    EXPECT_EQ(window.ListView1->columnWidth(2), 300);
}

// One settings text and what it must do to a freshly opened window; catches is the label a failure
// is traced with.
struct ValueCase {
    const char* catches;
    std::string settings;
    std::function<void(TForm1&)> check;
};

// Asks for the screen when called, not when the table below is built: that happens before main,
// when there is no QGuiApplication yet.
QPoint primaryCentre() {
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

// Worked values: 0x00FF00 is 255 * 256 = 65280, so the three green spellings are one number.
// -2147483633 is 0x8000000F read as a signed 32-bit value, which is clBtnFace. A charset keeps its
// low byte: 460 - 256 = 204. An empty FontName is not a missing one: it leaves the creation face,
// where a missing key gives "System".
const std::vector<ValueCase> ValueCases = {
    {"Note 0 hides the note pane", "[Display]\r\nNote=0\r\n",
     [](TForm1& w) {
         EXPECT_FALSE(w.Note1->isChecked());
         EXPECT_TRUE(w.Panel1->isHidden());
     }},
    {"Note 2 shows it", "[Display]\r\nNote=2\r\n",
     [](TForm1& w) {
         // For a pane 2 counts as on, unlike AlwaysOnTop below, where 2 means off.
         EXPECT_TRUE(w.Note1->isChecked());
         EXPECT_FALSE(w.Panel1->isHidden());
     }},
    {"Note x shows it", "[Display]\r\nNote=x\r\n",
     [](TForm1& w) {
         // Text that is no number gives the key's default, and a pane's default is shown.
         EXPECT_TRUE(w.Note1->isChecked());
         EXPECT_FALSE(w.Panel1->isHidden());
     }},
    {"Message 0 hides the pane and its backdrop", "[Display]\r\nMessage=0\r\n",
     [](TForm1& w) {
         EXPECT_FALSE(w.Message1->isChecked());
         EXPECT_TRUE(w.Memo1->isHidden());
         EXPECT_TRUE(w.Memo2->isHidden());
     }},
    {"AlwaysOnTop 2 is normal stacking", "[Misc]\r\nAlwaysOnTop=2\r\n",
     [](TForm1& w) {
         // A number other than 0 is not enough here: 2 and -1 both leave the window in normal
         // stacking, and the menu's check mark has to agree with it.
         EXPECT_FALSE(w.StaysOnTop());
         EXPECT_FALSE(w.AlwaysOnTop1->isChecked());
     }},
    {"AlwaysOnTop -1 is normal stacking", "[Misc]\r\nAlwaysOnTop=-1\r\n",
     [](TForm1& w) { EXPECT_FALSE(w.StaysOnTop()); }},
    {"AlwaysOnTop x stays on top", "[Misc]\r\nAlwaysOnTop=x\r\n",
     [](TForm1& w) {
         // Unreadable text falls back to the default, which is on, so x and 2 end up on opposite
         // sides.
         EXPECT_TRUE(w.StaysOnTop());
         EXPECT_TRUE(w.AlwaysOnTop1->isChecked());
     }},
    {"0x00FF00 is green", "[Colors]\r\nBackground=0x00FF00\r\n",
     [](TForm1& w) { EXPECT_EQ(platform::WidgetColor(*w.Panel1), 0x00FF00); }},
    {"$00FF00 is green", "[Colors]\r\nBackground=$00FF00\r\n",
     [](TForm1& w) { EXPECT_EQ(platform::WidgetColor(*w.Panel1), 0x00FF00); }},
    {"65280 is green", "[Colors]\r\nBackground=65280\r\n",
     [](TForm1& w) { EXPECT_EQ(platform::WidgetColor(*w.Panel1), 0x00FF00); }},
    {"a system color comes back as itself", "[Colors]\r\nList=-2147483633\r\n",
     [](TForm1& w) { EXPECT_EQ(platform::WidgetColor(*w.ListView1), clBtnFace); }},
    {"TextFontCharset 460 is 204", "[Font]\r\nTextFontCharset=460\r\n",
     [](TForm1& w) { EXPECT_EQ(fontOf(*w.Memo1).charset, 204); }},
    {"an empty FontName leaves the face", "[Font]\r\nFontName=\r\n",
     [](TForm1& w) { EXPECT_EQ(fontOf(*w.Panel1).font.family(), QStringLiteral("Times New Roman")); }},
    {"the text keys reach Memo1, its color also Memo2, its font never",
     "[Colors]\r\nText=255\r\n[Font]\r\nTextFontName=Liberation Sans\r\nTextFontSize=14\r\n",
     [](TForm1& w) {
         EXPECT_EQ(platform::WidgetColor(*w.Memo1), 255);
         EXPECT_EQ(platform::WidgetColor(*w.Memo2), 255);
         // The memo keeps a color of its own besides the widget's, and both must follow the key.
         EXPECT_EQ(w.Memo1->Color(), 255) << "the memo fills its colored runs with it";
         EXPECT_EQ(fontOf(*w.Memo1).font.family(), QStringLiteral("Liberation Sans"));
         EXPECT_EQ(fontOf(*w.Memo2).font.family(), QStringLiteral("Times New Roman"));
         EXPECT_EQ(fontOf(*w.Memo2).font.pointSize(), 10);
     }},
    {"names and keys in any case", "[font]\r\nlistfontname=Liberation Mono\r\n",
     [](TForm1& w) { EXPECT_EQ(fontOf(*w.ListView1).font.family(), QStringLiteral("Liberation Mono")); }},
    {"a font size no font has gives 10", "[Font]\r\nFontSize=0\r\nListFontSize=100000\r\n",
     [](TForm1& w) {
         // Too small and too large both end at the default of 10; neither is clamped to the
         // nearest usable size.
         EXPECT_EQ(fontOf(*w.Panel1).font.pointSize(), 10);
         EXPECT_EQ(fontOf(*w.ListView1).font.pointSize(), 10);
     }},
    {"bounds partly off the screen move wholly onto it",
     "[Misc]\r\nLeft=-100\r\nTop=-50\r\nWidth=300\r\nHeight=200\r\n",
     [](TForm1& w) { EXPECT_EQ(w.Bounds(), QRect(0, 0, 300, 200)); }},
    {"bounds wholly on the screen stand", "[Misc]\r\nLeft=1\r\nTop=2\r\nWidth=300\r\nHeight=200\r\n",
     [](TForm1& w) { EXPECT_EQ(w.Bounds(), QRect(1, 2, 300, 200)); }},
    {"bounds wholly off every screen come up centred on the primary one",
     "[Misc]\r\nLeft=30000\r\nTop=-30000\r\nWidth=300\r\nHeight=200\r\n",
     [](TForm1& w) {
         // Only the position is given up; the stored size fits and is kept.
         EXPECT_EQ(w.Bounds().size(), QSize(300, 200));
         EXPECT_EQ(w.Bounds().center(), primaryCentre());
     }},
    {"the farthest positions are off every screen, not an overflow",
     "[Misc]\r\nLeft=2147483647\r\nTop=-2147483648\r\nWidth=2147483647\r\nHeight=2147483647\r\n",
     [](TForm1& w) {
         // Left plus Width is 4294967294 here, beyond a 32-bit int, so a right edge computed in
         // int would wrap. The exact result depends on the display, hence limits instead of fixed
         // numbers.
         const QSize screens = QGuiApplication::primaryScreen()->virtualSize();
         EXPECT_LE(w.Bounds().width(), screens.width()) << "no larger than the screens";
         EXPECT_LE(w.Bounds().height(), screens.height());
         EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().intersects(w.Bounds()));
     }},
    {"pane heights and column widths", "[Misc]\r\nPanelHeight=55\r\nListViewHeight=66\r\nColumn1Width=77\r\n",
     [](TForm1& w) {
         EXPECT_EQ(w.Panel1->height(), 55);
         EXPECT_EQ(w.ListView1->height(), 66);
         EXPECT_EQ(w.ListView1->columnWidth(1), 77);
     }},
    {"a negative pane height is no height", "[Misc]\r\nPanelHeight=-5\r\n",
     [](TForm1& w) { EXPECT_EQ(w.Panel1->height(), 0); }},
};

// The errors list is not cleared between cases, so the check after the loop covers the whole
// table.
TEST_F(SettingsWindowTest, ValueForms) {
    for (const ValueCase& c : ValueCases) {
        SCOPED_TRACE(c.catches);
        c.check(openWith(c.settings));
        // Drops this window before the next case builds its own.
        form.reset();
    }
    EXPECT_TRUE(errors.empty());
}

// Changes the values, writes them, reads them into a second window and writes again. Equal bytes
// from both writes mean that nothing was lost or altered on the way.
TEST_F(SettingsWindowTest, WritingThenReadingRestoresEveryValue) {
    TForm1& window = open();
    window.Note1->setChecked(false);
    window.List1->setChecked(false);
    window.Message1->setChecked(false);
    window.ShowPanesAsChecked();
    // The plain colors, like the sizes and widths further down, differ from one another, so two
    // keys swapped in reading or writing would show.
    platform::SetWidgetColor(*window.Panel1, 0x010203);
    platform::SetWidgetColor(*window.ListView1, clHighlight);
    platform::SetWidgetColor(*window.Memo1, 0x040506);
    window.Memo1->ColorRules().Items(0).DefKeyColor = 0x070809;
    // Starts from the pane's present record, so whatever is not set here, such as bold, stays as
    // it was.
    const auto setFont = [](QWidget& pane, const char* family, int size, TColor color, int charset) {
        platform::FontRecord record = platform::FontRecordOf(pane);
        record.font.setFamily(QString::fromLatin1(family));
        record.font.setPointSize(size);
        record.color = color;
        record.charset = charset;
        platform::SetFontRecord(pane, record);
    };
    setFont(*window.Panel1, "Liberation Sans", 11, 0x0A0B0C, 161);
    setFont(*window.ListView1, "Liberation Mono", 12, 0x0D0E0F, 177);
    setFont(*window.Memo1, "Liberation Serif", 13, clHighlightText, 0);
    window.AlwaysOnTop1->setChecked(false);
    window.StackAsChecked();
    window.SetBounds(QRect(11, 22, 533, 344));
    // Passes the current width back in, so only the height, the part that is stored, changes.
    window.Panel1->resize(window.Panel1->width(), 45);
    window.ListView1->resize(window.ListView1->width(), 67);
    window.ListView1->setColumnWidth(0, 81);
    window.ListView1->setColumnWidth(1, 92);
    window.ListView1->setColumnWidth(2, 103);
    WriteSettings(window);
    const std::string written = ReadBytes(cfg());

    // Every value differs from the creation values, so none of them can come back by chance.
    const std::vector<std::string> lines = linesOf(written);
    const std::vector<std::string> creation = linesOf(ReadBytes(PVX_SETTINGS_FIXTURES "/creation.cfg"));
    // Equal counts let the loop compare the two files by index, and they keep creation[i] in
    // range.
    ASSERT_EQ(lines.size(), 36u);
    ASSERT_EQ(creation.size(), 36u);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Section headers have no '=' and are the same in both files.
        if (lines[i].find('=') == std::string::npos) continue;
        EXPECT_NE(lines[i], creation[i]) << "line " << i + 1;
    }

    form.reset();
    TForm1& again = open();
    // A few values are looked at directly, to show that they reached the widgets and not just the
    // next file.
    EXPECT_TRUE(again.Panel1->isHidden());
    EXPECT_EQ(fontOf(*again.ListView1).font.family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(again.Bounds(), QRect(11, 22, 533, 344));
    WriteSettings(again);
    // A key that reading ignored would come back with its creation value here, and the loop above
    // has shown that this differs from what was written.
    EXPECT_EQ(ReadBytes(cfg()), written);
    EXPECT_TRUE(errors.empty());
}

// The comparison is byte for byte, so key order, number format and line ends of the starter file
// have to match the writer's too.
TEST_F(SettingsWindowTest, TheStarterFileIsWhatTheWindowWritesBack) {
    const std::string starter = ReadBytes(PVX_DIST_FOLDER "/Plovix.cfg");
    TForm1& window = openWith(starter);
    WriteSettings(window);
    EXPECT_EQ(ReadBytes(cfg()), starter);
}

TEST_F(SettingsWindowTest, BoundsMovedOntoTheScreenGoBackAsStoredUntilTheUserMovesTheWindow) {
    const std::string misc = "[Misc]\r\nLeft=-100\r\nTop=-50\r\nWidth=300\r\nHeight=5000\r\n";
    TForm1& window = openWith(misc);
    // Where the window really stands after the fitting; the later move starts from here.
    const QRect placed = window.Bounds();
    ASSERT_EQ(placed.topLeft(), QPoint(0, 0));
    // Needs a test screen lower than 5000 pixels, or nothing would be shrunk and the test would
    // prove nothing.
    ASSERT_LT(placed.height(), 5000) << "shrunk to the screen";
    WriteSettings(window);
    const std::string written = ReadBytes(cfg());
    // The window stands at 0,0 with a smaller height, yet the stored numbers go back: a visit to a
    // small screen does not overwrite the bounds kept for a large one.
    EXPECT_NE(written.find("Left=-100\r\nTop=-50\r\nWidth=300\r\nHeight=5000\r\n"), std::string::npos)
        << written;
    // Ten pixels to the right, 0 + 10 = 10, are enough to make the present bounds the ones to
    // store.
    window.SetBounds(placed.translated(10, 0));
    WriteSettings(window);
    // Height is left out of the search because the shrunk value depends on the screen.
    EXPECT_NE(ReadBytes(cfg()).find("Left=10\r\nTop=0\r\nWidth=300\r\n"), std::string::npos) << "moved";
}

TEST_F(SettingsWindowTest, AFailedWriteLeavesThePreviousFile) {
    WriteBytes(cfg(), "[Misc]\r\nLeft=5\r\n");
    TForm1& window = open();
    // A folder in the way of the file's new name makes the replacement fail.
    ASSERT_EQ(::mkdir(platform::TemporaryPathOf(cfg(), ::getpid()).c_str(), 0700), 0);
    // The blocked name is built from this process's id, the process that also does the writing.
    // The failure reaches the caller as an exception.
    EXPECT_THROW(WriteSettings(window), platform::InOutError);
    // The old text is much shorter than a full settings file, so even a partial overwrite would be
    // noticed.
    EXPECT_EQ(ReadBytes(cfg()), "[Misc]\r\nLeft=5\r\n");
}

} // namespace
