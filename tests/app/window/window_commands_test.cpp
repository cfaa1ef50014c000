// The commands of PopupMenu1, each picker answered by the test: what a command starts from, what
// it changes on confirm, and that cancel changes nothing.
#include "app/window/poller.h"
#include "app/window/pvx_u1.h"
#include "platform/core/inout_error.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/picker_seam.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/splitter.h"
#include "platform/widgets/tcolor_qt.h"
#include "platform/widgets/widget_color.h"
#include "tests/app/window/delivered_message.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/temp_folder.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using Command = void (TForm1::*)(QObject*);

// A system color goes in and the RGB value it is displayed with now comes out, since the trip
// through QColor resolves it. The tests use it to work out what a picker must be given for
// clBtnFace or clWindow.
TColor presentRgb(TColor color) {
    return platform::FromQColor(platform::ToQColor(color));
}

// Writes the compared font fields in a fixed order, so equal records give equal texts. A style
// appears only when it is set: an italic 20 point record in charset 161 reads "Liberation Mono
// 20pt italic color ... charset 161".
std::string describeFont(const platform::FontRecord& record) {
    std::ostringstream out;
    const QFont& f = record.font;
    out << f.family().toStdString() << " " << f.pointSize() << "pt" << (f.bold() ? " bold" : "")
        << (f.italic() ? " italic" : "") << (f.underline() ? " underline" : "")
        << (f.strikeOut() ? " strikeout" : "") << " color " << record.color << " charset " << record.charset;
    return out.str();
}

// Everything the picker commands may change, in one text so that a difference shows where it is.
std::string describeLook(TForm1& form) {
    // Each memo is written with two colors, Color() and WidgetColor(), so a change that reaches
    // only one of them still makes the texts differ. The quotes color is read from rule 0, so the
    // form must have created that rule already.
    std::ostringstream out;
    out << "note " << platform::WidgetColor(*form.Panel1) << ", "
        << describeFont(platform::FontRecordOf(*form.Panel1)) << "\nlist "
        << platform::WidgetColor(*form.ListView1) << ", "
        << describeFont(platform::FontRecordOf(*form.ListView1)) << "\nmemo1 " << form.Memo1->Color() << "/"
        << platform::WidgetColor(*form.Memo1) << ", " << describeFont(platform::FontRecordOf(*form.Memo1))
        << "\nmemo2 " << form.Memo2->Color() << "/" << platform::WidgetColor(*form.Memo2) << ", "
        << describeFont(platform::FontRecordOf(*form.Memo2)) << "\nquotes "
        << form.Memo1->ColorRules().Items(0).DefKeyColor;
    return out.str();
}

// Keeps the answers to the pickers and the record of what they were asked. The installed hooks
// look up colorAnswer and fontAnswer at each call, so a test can swap the answer at any point,
// even between two commands. Errors are collected rather than displayed, and any still in the list
// at the end fail the test.
class WindowCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([this](const QString& text) { errors.push_back(text.toStdString()); });
        platform::SetColorPickerAnswer([this](platform::ColorPicker& picker) {
            // The starting color is stored before the answer runs, because the answer may
            // overwrite picker.color.
            colorStarts.push_back(picker.color);
            ++answers;
            // The returned bool decides the command: true stands for OK, false for cancel.
            return colorAnswer(picker);
        });
        platform::SetFontPickerAnswer([this](platform::FontPicker& picker) {
            fontStarts.push_back(picker.font);
            ++answers;
            return fontAnswer(picker);
        });
        // These two are globals that outlive a form, and tests change them, so they are set again
        // before each form is built. Without this the outcome would depend on which test ran
        // before.
        LastShownNumber = 0;
        NoteTemplate = "%s new e-mail(s) arrived!";
        form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
    }
    void TearDown() override {
        // The form goes first, while the hooks are still installed, so an error reported during
        // its destruction is still collected. The hooks capture this and therefore have to be
        // removed before the fixture itself is gone.
        form.reset();
        platform::SetColorPickerAnswer({});
        platform::SetFontPickerAnswer({});
        platform::SetErrorDialog({});
        // errors.front() is evaluated only when the expectation fails, that is, when the list has
        // an entry. A test that expects an error has to clear the list itself.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }

    // Needed before anything that looks at isVisible(), which is false for every child of a form
    // that is not shown, and before checks of layout or painting.
    void showForm() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void confirmColor(TColor color) {
        // The color is captured by value, so the answer stays valid after this call returns. It
        // serves every later color picker until it is replaced.
        colorAnswer = [color](platform::ColorPicker& picker) {
            picker.color = color;
            return true;
        };
    }
    void confirmFont(const platform::FontRecord& font) {
        fontAnswer = [font](platform::FontPicker& picker) {
            picker.font = font;
            return true;
        };
    }

    // Declared before the form, so the folder is there when the form is built and is removed after
    // it. A second form can be started on the same path to read back what the first one wrote.
    TempFolder folder;
    std::vector<std::string> errors;
    std::unique_ptr<TForm1> form;
    // By default a picker is confirmed with the value it was shown, like a user who presses OK
    // without touching anything.
    std::function<bool(platform::ColorPicker&)> colorAnswer = [](platform::ColorPicker&) { return true; };
    std::function<bool(platform::FontPicker&)> fontAnswer = [](platform::FontPicker&) { return true; };
    // One entry for each color picker opened, in order, holding the value before the answer
    // changed it.
    std::vector<TColor> colorStarts;
    std::vector<platform::FontRecord> fontStarts;
    // Counts color and font pickers together, so a loop over both kinds can check for exactly one
    // more.
    int answers = 0;
};

// The entries are pointers to members, because the table is built before any form exists. Each
// test applies them to its own form.
struct PickerCommand {
    const char* name;
    Command command;
    QAction* TForm1::*item;
};

// Three backgrounds, three fonts and the quotes color. A row added here is covered by the cancel
// test with no other change.
const PickerCommand pickerCommands[] = {
    {"note background", &TForm1::SetNoteBkgColor1Click, &TForm1::SetNoteBkgColor1},
    {"list background", &TForm1::SetListBkgColor1Click, &TForm1::SetListBkgColor1},
    {"text background", &TForm1::SetTextBkgColor1Click, &TForm1::SetTextBkgColor1},
    {"note font", &TForm1::SetNoteFont1Click, &TForm1::SetNoteFont1},
    {"list font", &TForm1::SetListFont1Click, &TForm1::SetListFont1},
    {"text font", &TForm1::SetTextFont1Click, &TForm1::SetTextFont1},
    {"quotes color", &TForm1::SetQuotesColor1Click, &TForm1::SetQuotesColor1},
};

TEST_F(WindowCommandsTest, CancelLeavesTheWindowAsItWas) {
    // Whatever the user did inside the picker before cancelling.
    colorAnswer = [](platform::ColorPicker& picker) {
        // The picker is altered before it returns false, so a command that copied the value
        // without looking at the result would be caught.
        picker.color = RgbColor(1, 2, 3);
        return false;
    };
    fontAnswer = [](platform::FontPicker& picker) {
        picker.font = {QFont(QStringLiteral("Liberation Mono"), 20, QFont::Normal, true), clRed, 161};
        return false;
    };
    // Taken once, outside the loop, so a change left behind by one command also fails the rows
    // after it.
    const std::string before = describeLook(*form);
    for (const PickerCommand& c : pickerCommands) {
        SCOPED_TRACE(c.name);
        // An unchanged look would also result if the item did nothing at all. The counter must
        // rise by one to prove that the cancel really took place.
        const int asked = answers;
        // Through the menu item, as the user clicks it.
        (form.get()->*c.item)->trigger();
        EXPECT_EQ(answers, asked + 1) << "the picker was shown";
        EXPECT_EQ(describeLook(*form), before);
    }
}

// The default answer confirms the color as it was shown. The picker receives an RGB value, and
// this value is what the command stores, so after OK the pane no longer refers to clBtnFace or
// clWindow, although it looks the same.
TEST_F(WindowCommandsTest, SystemColorBackgroundBecomesPlainRgbEvenWhenTheShownColorIsConfirmed) {
    struct Case {
        const char* what;
        Command command;
        // A function and not a value, because the background is read both before and after the
        // command.
        std::function<TColor()> background;
        TColor atCreation;
    };
    const Case cases[] = {
        {"note", &TForm1::SetNoteBkgColor1Click, [&] { return platform::WidgetColor(*form->Panel1); },
         clBtnFace},
        {"list", &TForm1::SetListBkgColor1Click, [&] { return platform::WidgetColor(*form->ListView1); },
         clWindow},
        {"text", &TForm1::SetTextBkgColor1Click, [&] { return form->Memo1->Color(); }, clWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own pane, so the cases before it have left this one at its creation
        // color. Were it plain RGB already, the checks below would prove nothing.
        ASSERT_EQ(c.background(), c.atCreation);
        colorStarts.clear();
        (form.get()->*c.command)(nullptr);
        ASSERT_EQ(colorStarts.size(), 1u);
        EXPECT_EQ(colorStarts[0], presentRgb(c.atCreation)) << "shown as its present RGB value";
        EXPECT_FALSE(IsSystemColor(c.background()));
        EXPECT_EQ(c.background(), presentRgb(c.atCreation));
    }
}

TEST_F(WindowCommandsTest, TextBackgroundSetsBothMemosAndTheNextPickStartsFromMemo1) {
    confirmColor(RgbColor(10, 20, 30));
    form->SetTextBkgColor1Click(form->SetTextBkgColor1);
    for (TColorMemo* memo : {form->Memo1, form->Memo2}) {
        // Three places have to agree: the memo's own color, the widget color, and the palette's
        // Base role, which Qt uses as the background of text views.
        EXPECT_EQ(memo->Color(), RgbColor(10, 20, 30));
        EXPECT_EQ(platform::WidgetColor(*memo), RgbColor(10, 20, 30));
        EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(10, 20, 30));
    }
    // Both memos were just set alike, so a start color could not tell which of them was read. With
    // Memo2 yellow, a start of 10, 20, 30 can only come from Memo1.
    form->Memo2->SetColor(clYellow);
    form->SetTextBkgColor1Click(form->SetTextBkgColor1);
    ASSERT_EQ(colorStarts.size(), 2u);
    EXPECT_EQ(colorStarts[1], RgbColor(10, 20, 30)) << "Memo1's color, not the backdrop's";
}

TEST_F(WindowCommandsTest, FontCommandTakesFaceSizeColorCharsetAndKeepsThePanesStyle) {
    // Italic and not bold, the reverse of the pane's own style, so it shows at once which side a
    // style came from.
    const platform::FontRecord picked{QFont(QStringLiteral("Liberation Mono"), 15, QFont::Normal, true),
                                      RgbColor(0, 128, 0), 161};
    const struct {
        const char* what;
        Command command;
        QWidget* pane;
    } cases[] = {
        {"note", &TForm1::SetNoteFont1Click, form->Panel1},
        {"list", &TForm1::SetListFont1Click, form->ListView1},
        {"text", &TForm1::SetTextFont1Click, form->Memo1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget& pane = *c.pane;
        // With underline and strikeout added, the confirmed font differs from the bold pane in all
        // four styles. Afterwards face, 15 points, color and charset 161 must be the picked ones,
        // while bold stays and the other three stay off.
        platform::FontRecord wanted = picked;
        wanted.font.setUnderline(true);
        wanted.font.setStrikeOut(true);
        confirmFont(wanted);
        ASSERT_TRUE(platform::FontRecordOf(pane).font.bold());
        (form.get()->*c.command)(nullptr);
        const platform::FontRecord now = platform::FontRecordOf(pane);
        EXPECT_EQ(now.font.family(), QStringLiteral("Liberation Mono"));
        EXPECT_EQ(now.font.pointSize(), 15);
        EXPECT_EQ(now.color, RgbColor(0, 128, 0));
        EXPECT_EQ(now.charset, 161);
        EXPECT_TRUE(now.font.bold()) << "the pane keeps its bold";
        EXPECT_FALSE(now.font.italic());
        EXPECT_FALSE(now.font.underline());
        EXPECT_FALSE(now.font.strikeOut());
        // The checks above read the stored record; this one reads the font the widget displays.
        // Both sides pass through QFontInfo, which reports the font actually matched, so a
        // substitution on the machine affects both alike.
        EXPECT_EQ(QFontInfo(pane.font()).family(),
                  QFontInfo(QFont(QStringLiteral("Liberation Mono"))).family())
            << "the pane shows the face";
    }
}

// The pickers share one remembered style across panes. The list picker opens without any style and
// is confirmed in italic; the text picker then opens in italic, though with the face, size, color
// and charset of Memo1.
TEST_F(WindowCommandsTest, FontPickerStartsFromThePaneInTheStyleOfItsLastUse) {
    // The list is made bold on purpose: the first picker must still open without bold, which shows
    // that the style is not read from the pane.
    platform::SetFontRecord(*form->ListView1, {QFont(QStringLiteral("Liberation Sans"), 12, QFont::Bold),
                                               RgbColor(1, 2, 3), 238});
    confirmFont({QFont(QStringLiteral("Liberation Mono"), 9, QFont::Normal, true), clBlack, 0});
    form->SetListFont1Click(nullptr);
    form->SetTextFont1Click(nullptr);
    ASSERT_EQ(fontStarts.size(), 2u);

    const platform::FontRecord& first = fontStarts[0];
    EXPECT_EQ(first.font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(first.font.pointSize(), 12);
    EXPECT_EQ(first.color, RgbColor(1, 2, 3));
    EXPECT_EQ(first.charset, 238);
    EXPECT_FALSE(first.font.bold()) << "no style at the first use";
    EXPECT_FALSE(first.font.italic());

    const platform::FontRecord& second = fontStarts[1];
    EXPECT_EQ(second.font.family(), QStringLiteral("Times New Roman")) << "the message pane's face";
    EXPECT_EQ(second.font.pointSize(), 10);
    EXPECT_EQ(second.charset, 204);
    EXPECT_EQ(second.color, clWindowText);
    EXPECT_TRUE(second.font.italic()) << "the style of the last use";
    EXPECT_FALSE(second.font.bold());
}

TEST_F(WindowCommandsTest, TextFontLeavesTheBackdropsFont) {
    // The background command sets both memos, but the font command sets only Memo1. The
    // description of Memo2 is therefore kept from before the command for comparison.
    const std::string backdrop = describeFont(platform::FontRecordOf(*form->Memo2));
    confirmFont({QFont(QStringLiteral("Liberation Mono"), 15), clRed, 238});
    form->SetTextFont1Click(nullptr);
    EXPECT_EQ(platform::FontRecordOf(*form->Memo1).charset, 238);
    EXPECT_EQ(describeFont(platform::FontRecordOf(*form->Memo2)), backdrop);
}

TEST_F(WindowCommandsTest, NewCharacterSetShowsTheListRowsAndTheMessageAnewButNotTheNote) {
    // 0xE9 0xF0: "йр" in windows-1251, "éđ" in windows-1250.
    DeliverMessage(folder, 1, "From: a\r\nSubject: caf\xE9\xF0\r\nTo: b\xE9\r\n\r\ncaf\xE9\xF0\r\n");
    // The template also holds the byte 0xE9, so a note decoded anew in another character set would
    // read differently and the last check would notice it.
    NoteTemplate = "%s \xE9";
    // Calls the poll directly, so the new row is there at once, without waiting for the timer.
    form->Timer1Timer(form->Timer1);
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 1);
    QTreeWidgetItem* row = form->ListView1->topLevelItem(0);
    ASSERT_EQ(row->text(1), QStringLiteral("caf\u00E9\u0111")) << "list font at creation: 238";
    const QString note = form->Panel1->text();
    form->ListView1->setCurrentItem(row);
    form->ListView1Click(form->ListView1);
    ASSERT_EQ(form->Memo1->toPlainText(), QStringLiteral("caf\u0439\u0440\n")) << "window font: 204";

    // The list goes from 238 to 204, so the byte pair 0xE9 0xF0 must change from "éđ" to "йр" in
    // the row that exists already. The row pointer is used again after the command, which
    // therefore has to update rows in place and not rebuild them.
    confirmFont({QFont(QStringLiteral("Liberation Sans"), 10), clWindowText, 204});
    form->SetListFont1Click(nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("caf\u0439\u0440"));
    EXPECT_EQ(row->text(2), QStringLiteral("b\u0439"));
    EXPECT_EQ(row->data(0, MessageNumberRole).toInt(), 1) << "the row still opens its message";

    // The opposite direction for the message: 204 becomes 238, and the same two bytes turn from
    // "йр" into "éđ".
    confirmFont({QFont(QStringLiteral("Liberation Sans"), 10), clWindowText, 238});
    form->SetTextFont1Click(nullptr);
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("caf\u00E9\u0111\n"));
    // toPlainText() gives the decoded text with "\n" line ends, while Text() gives the raw bytes
    // with "\r\n". Decoding can be repeated for a new character set only because those bytes are
    // kept.
    EXPECT_EQ(form->Memo1->Text(), "caf\xE9\xF0\r\n") << "the bytes stay";

    // The answer for 238 is still in force, so the note gets that character set too, yet its text
    // must stay as it was.
    form->SetNoteFont1Click(nullptr);
    EXPECT_EQ(form->Panel1->text(), note) << "the note is a caption";
}

TEST_F(WindowCommandsTest, PaneItemsHideAndShowTheirPanes) {
    showForm();
    const struct {
        const char* what;
        QAction* item;
        // The message item governs two panes, and both must follow it together.
        std::vector<QWidget*> panes;
    } cases[] = {
        {"note", form->Note1, {form->Panel1}},
        {"list", form->List1, {form->ListView1}},
        {"message", form->Message1, {form->Memo1, form->Memo2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The panes start out shown and their items checked, so the first trigger hides and the
        // second shows again.
        for (const bool shown : {false, true}) {
            c.item->trigger();
            EXPECT_EQ(c.item->isChecked(), shown);
            for (QWidget* pane : c.panes)
                EXPECT_EQ(pane->isVisible(), shown);
        }
    }
}

TEST_F(WindowCommandsTest, HiddenNoteComesBackAtTheTopWithTheNoteThePollSetMeanwhile) {
    showForm();
    form->Note1Click(form->Note1);
    ASSERT_FALSE(form->Panel1->isVisible());
    // With the note gone the splitter moves up to the top edge. When the note returns it takes 41
    // pixels at the top, and the splitter sits directly below at y 41.
    EXPECT_EQ(form->Splitter1->y(), 0);
    // LastShownNumber starts at 0, so message 1 counts as one new mail. The poll must set the
    // note's text even while the pane is hidden, or the old text would come back with it.
    DeliverMessage(folder, 1, "From: a\r\nSubject: s\r\nTo: b\r\n\r\nbody\r\n");
    form->Timer1Timer(form->Timer1);
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 1);
    form->Note1Click(form->Note1);
    EXPECT_TRUE(form->Note1->isChecked());
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, form->width(), 41));
    EXPECT_EQ(form->Splitter1->y(), 41);
    EXPECT_EQ(form->Panel1->text(), QStringLiteral("1 new e-mail(s) arrived!"));
}

TEST_F(WindowCommandsTest, AlwaysOnTopItemSwitchesTheStackingEachTime) {
    showForm();
    // The form starts on top, so the first trigger switches it off. The second round shows that
    // the switch also works from a state it has produced itself.
    for (const bool onTop : {false, true, false, true}) {
        form->AlwaysOnTop1->trigger();
        EXPECT_EQ(form->AlwaysOnTop1->isChecked(), onTop);
        EXPECT_EQ(form->StaysOnTop(), onTop);
        // Changing a Qt window's flags can hide it, so visibility is checked after every switch.
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_TRUE(form->Language1->actions().isEmpty()) << "no language entries added";
}

TEST_F(WindowCommandsTest, QuotesColorRepaintsQuotedTextAtOnce) {
    showForm();
    form->Memo1->Lines().Add("> quoted");
    form->Memo1->Lines().Add("plain");
    // Paints once with the old color, so the command has to replace something already drawn.
    form->Memo1->viewport()->repaint();
    EXPECT_EQ(colorStarts.size(), 0u);
    const int pitch = form->Memo1->fontMetrics().lineSpacing();
    const auto pixelsOf = [&](const QImage& shot, const QColor& color, int line) {
        int count = 0;
        for (int y = line * pitch; y < (line + 1) * pitch; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == color) ++count;
        return count;
    };
    // Twice: the rules would otherwise take the color at every second paint only.
    const TColor colors[] = {RgbColor(0, 160, 0), RgbColor(0, 0, 200)};
    // Carries the color each round must start from: red for the first, then 0, 160, 0 for the
    // second.
    TColor before = clRed;
    for (const TColor color : colors) {
        confirmColor(color);
        form->SetQuotesColor1->trigger();
        EXPECT_EQ(colorStarts.back(), before) << "starts from the quotes color";
        EXPECT_EQ(form->Memo1->ColorRules().Items(0).DefKeyColor, color);
        // One paint after the command.
        const QImage shot = form->Memo1->viewport()->grab().toImage();
        EXPECT_GT(pixelsOf(shot, platform::ToQColor(color), 0), 0) << "quoted line in the new color";
        EXPECT_EQ(pixelsOf(shot, platform::ToQColor(before), 0), 0) << "nothing left in the old one";
        EXPECT_EQ(pixelsOf(shot, platform::ToQColor(color), 1), 0) << "the plain line stays";
        before = color;
    }
}

TEST_F(WindowCommandsTest, EveryChangeIsWrittenAtCloseAndComesBackAtTheNextStart) {
    showForm();
    // All four items start checked, so one trigger turns each of them off, the opposite of a fresh
    // start.
    for (QAction* item : {form->AlwaysOnTop1, form->Note1, form->List1, form->Message1})
        item->trigger();
    // No color, size or charset occurs twice among the picks here and below, so settings swapped
    // between panes on writing or reading would show.
    const struct {
        QAction* item;
        TColor color;
    } colors[] = {{form->SetNoteBkgColor1, RgbColor(1, 2, 3)},
                  {form->SetListBkgColor1, RgbColor(4, 5, 6)},
                  {form->SetTextBkgColor1, RgbColor(7, 8, 9)},
                  {form->SetQuotesColor1, RgbColor(10, 11, 12)}};
    for (const auto& c : colors) {
        confirmColor(c.color);
        c.item->trigger();
    }
    const struct {
        QAction* item;
        platform::FontRecord font;
    } fonts[] = {
        {form->SetNoteFont1, {QFont(QStringLiteral("Liberation Sans"), 11), RgbColor(0, 0, 1), 161}},
        {form->SetListFont1, {QFont(QStringLiteral("Liberation Mono"), 12), RgbColor(0, 0, 2), 177}},
        {form->SetTextFont1, {QFont(QStringLiteral("Liberation Serif"), 13), RgbColor(0, 0, 3), 0}},
    };
    for (const auto& f : fonts) {
        confirmFont(f.font);
        f.item->trigger();
    }
    const std::string look = describeLook(*form);
    // The settings have to be written by close() itself. In the assignment below the new form is
    // built before the old one is destroyed, so anything written by the destructor would come too
    // late to be read.
    ASSERT_TRUE(form->close());

    form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
    EXPECT_EQ(describeLook(*form), look);
    // describeLook covers colors and fonts only, so the four switches are checked separately.
    for (QAction* item : {form->AlwaysOnTop1, form->Note1, form->List1, form->Message1})
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
    EXPECT_FALSE(form->StaysOnTop());
    // isHidden() tells whether the pane itself was hidden. This form has not been shown, so
    // isVisible() would be false for every pane and prove nothing.
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_TRUE(form->ListView1->isHidden());
    EXPECT_TRUE(form->Memo1->isHidden());
    EXPECT_TRUE(form->Memo2->isHidden());
}

TEST_F(WindowCommandsTest, AnErrorInACommandIsShownAndTheWindowGoesOn) {
    colorAnswer = [](platform::ColorPicker&) -> bool {
        // The exception leaves the picker's answer and passes through the command. It must end as
        // one entry in errors, with trigger() returning normally.
        throw platform::InOutError(5, "/nowhere", "Access denied");
    };
    form->SetNoteBkgColor1->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nowhere"), std::string::npos);
    // The expected error is taken out, because TearDown fails on any that remain.
    errors.clear();
    confirmColor(clYellow);
    form->SetNoteBkgColor1->trigger();
    EXPECT_EQ(platform::WidgetColor(*form->Panel1), clYellow);
}

} // namespace
