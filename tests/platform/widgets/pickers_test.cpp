// The pickers: the font picker's own dialog (what it starts from, what it gives back, its keys, its
// controls as shown), and what the pickers hold after an answer.
#include "platform/widgets/font_dialog.h"
#include "platform/widgets/picker_seam.h"
#include "platform/widgets/tcolor_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// Sets the font record alone. Tests that depend on the effects or the size limits set those fields
// on the returned picker before they use it.
platform::FontPicker pickerWith(const QFont& font, TColor color, int charset) {
    platform::FontPicker picker;
    picker.font = {font, color, charset};
    return picker;
}

// The object name is the link to the dialog: its combo box must keep the name "charset" for these
// tests to find it.
QComboBox& charsets(platform::FontDialog& dialog) {
    return *dialog.findChild<QComboBox*>(QStringLiteral("charset"));
}

TEST(FontDialog, ConfirmedAsShownGivesBackFaceSizeStyleColorAndCharset) {
    QFont font(QStringLiteral("Liberation Mono"), 13);
    font.setItalic(true);
    font.setUnderline(true);
    platform::FontDialog dialog(pickerWith(font, RgbColor(0, 128, 0), 204), nullptr);
    EXPECT_EQ(charsets(dialog).currentText(), QStringLiteral("Cyrillic"));
    // The dialog is neither shown nor accepted before this, so the record reflects the controls as
    // the constructor filled them.
    const platform::FontRecord record = dialog.record();
    EXPECT_EQ(record.font.family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(record.font.pointSize(), 13);
    EXPECT_TRUE(record.font.italic());
    EXPECT_TRUE(record.font.underline());
    // Bold was never asked for, so this catches a style list that starts on the wrong entry, such
    // as bold italic instead of italic.
    EXPECT_FALSE(record.font.bold());
    EXPECT_EQ(record.color, RgbColor(0, 128, 0));
    EXPECT_EQ(record.charset, 204);
}

TEST(FontDialog, AFaceThatIsNotInstalledStartsFromTheOneShownInItsPlace) {
    const QFont missing(QStringLiteral("MS Sans Serif"), 8);
    // The case has a meaning only where the face is absent, so an installed one stops the test
    // here.
    ASSERT_FALSE(QFontDatabase::hasFamily(missing.family()));
    platform::FontDialog dialog(pickerWith(missing, clWindowText, 1), nullptr);
    // QFontInfo tells which face Qt really uses for the request. That depends on the fonts of the
    // machine, so the expected name is looked up instead of written out.
    EXPECT_EQ(dialog.record().font.family(), QFontInfo(missing).family());
    EXPECT_EQ(dialog.record().font.pointSize(), 8);
}

TEST(FontDialog, EveryCharacterSetSurvivesAndAPickedOneComesBack) {
    // 5 is no script's; a settings file may still hold it.
    for (const int charset :
         {0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255, 5}) {
        SCOPED_TRACE(charset);
        platform::FontDialog dialog(
            pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clBlack, charset), nullptr);
        EXPECT_EQ(dialog.record().charset, charset);
    }
    platform::FontDialog dialog(pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clBlack, 1),
                                nullptr);
    // Changing the index stands in for the user's pick: the dialog opened with 1 and must now give
    // 238.
    charsets(dialog).setCurrentIndex(charsets(dialog).findText(QStringLiteral("Central European")));
    EXPECT_EQ(dialog.record().charset, 238);
}

// Every script the picker names, with the character set that "Plovix.cfg" stores for it.
const struct {
    int charset;
    const char* name;
} Scripts[] = {
    {0, "Western"},
    {1, "Default"},
    {2, "Symbol"},
    {77, "Mac"},
    {128, "Japanese"},
    {129, "Hangul"},
    {130, "Johab"},
    {134, "Chinese Simplified"},
    {136, "Chinese Traditional"},
    {161, "Greek"},
    {162, "Turkish"},
    {163, "Vietnamese"},
    {177, "Hebrew"},
    {178, "Arabic"},
    {186, "Baltic"},
    {204, "Cyrillic"},
    {222, "Thai"},
    {238, "Central European"},
    {255, "OEM/DOS"},
};

// Row i of the box is compared with entry i of the table, so the order counts as well as the
// content. The first loop goes from a picked row to its number, the second from a stored number to
// the name shown; a script added to the dialog needs an entry at the same place here.
TEST(FontDialog, EachScriptIsOfferedOnceAndStandsForItsCharacterSetBothWays) {
    platform::FontDialog dialog(pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clBlack, 0),
                                nullptr);
    QComboBox& box = charsets(dialog);
    // This has to stop the test on a mismatch, because the loop below uses the row number as an
    // index into the table and would run past its end with a longer box.
    ASSERT_EQ(box.count(), static_cast<int>(std::size(Scripts))) << "the scripts offered, no more";
    for (int i = 0; i < box.count(); ++i) {
        SCOPED_TRACE(Scripts[i].name);
        EXPECT_EQ(box.itemText(i).toStdString(), Scripts[i].name);
        box.setCurrentIndex(i);
        EXPECT_EQ(dialog.record().charset, Scripts[i].charset) << "what picking it stores";
    }
    for (const auto& script : Scripts) {
        SCOPED_TRACE(script.name);
        platform::FontDialog stored(
            pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clBlack, script.charset), nullptr);
        EXPECT_EQ(charsets(stored).currentText().toStdString(), script.name) << "a stored " << script.charset;
    }
}

// A control's rectangle in the coordinates of the dialog that holds it.
QRect rectIn(const QWidget& dialog, const QWidget& control) {
    // mapTo needs the dialog to be an ancestor of the control. Mapping is required because
    // controls inside the chooser have positions relative to their own parents, which cannot be
    // compared with each other.
    return QRect(control.mapTo(&dialog, QPoint(0, 0)), control.size());
}

TEST(FontDialog, AsShownEveryControlLiesInsideTheDialogUncoveredAndApartFromTheOthers) {
    // Hiding the effects changes which controls take part, so the checks run for both
    // arrangements.
    for (const bool effects : {true, false}) {
        SCOPED_TRACE(effects ? "with effects" : "without effects");
        platform::FontPicker picker = pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clRed, 204);
        picker.showEffects = effects;
        platform::FontDialog dialog(picker, nullptr);
        dialog.show();
        // Positions are read only after the window is exposed, when the layouts have given the
        // controls their final places.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        // The face, style and size lists with their edit fields, the effects, the writing system,
        // the sample, the color, the script and the buttons: what the user reads and clicks.
        std::vector<QWidget*> controls;
        // Controls of the embedded chooser are collected by class, since the test has no names for
        // them. Asking for visibility relative to the dialog leaves out the ones that are hidden
        // in this arrangement, such as the effect check boxes when effects are off.
        auto* chooser = dialog.findChild<QFontDialog*>();
        for (QWidget* w : chooser->findChildren<QWidget*>())
            if ((qobject_cast<QListView*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) ||
                 qobject_cast<QComboBox*>(w)) &&
                w->isVisibleTo(&dialog))
                controls.push_back(w);
        // Six is three lists plus three edit fields. Without this floor, a filter that matched
        // nothing would let the checks below pass with almost nothing to look at.
        ASSERT_GE(controls.size(), 6u) << "the chooser's three lists and their fields";
        // The color button is hidden without effects, and the loop below demands that each
        // collected control is visible, so it joins the list only with them.
        if (effects) controls.push_back(dialog.findChild<QPushButton*>(QStringLiteral("fontColor")));
        controls.push_back(&charsets(dialog));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        for (const auto role : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel})
            controls.push_back(buttons->button(role));

        for (size_t i = 0; i < controls.size(); ++i) {
            const QWidget& control = *controls[i];
            const std::string name = control.metaObject()->className() + std::string(" ") +
                                     control.objectName().toStdString() + " " +
                                     control.accessibleName().toStdString();
            SCOPED_TRACE(name);
            ASSERT_TRUE(control.isVisible());
            const QRect rect = rectIn(dialog, control);
            EXPECT_FALSE(rect.isEmpty());
            EXPECT_TRUE(dialog.rect().contains(rect)) << "outside the dialog";
            // childAt gives the innermost widget at the point. For a list that can be its viewport
            // rather than the list itself, so a descendant of the control also counts as the
            // control being uncovered. With no widget there, both conditions are false and the
            // check fails.
            QWidget* top = dialog.childAt(rect.center());
            EXPECT_TRUE(top == &control || control.isAncestorOf(top))
                << "covered by " << (top ? top->metaObject()->className() : "no widget at its centre");
            // Starting at i + 1 compares each pair once and keeps a control from being compared
            // with itself.
            for (size_t k = i + 1; k < controls.size(); ++k)
                EXPECT_FALSE(rect.intersects(rectIn(dialog, *controls[k])))
                    << "overlaps " << controls[k]->metaObject()->className() << " "
                    << controls[k]->objectName().toStdString();
        }
    }
}

TEST(FontDialog, EffectsAreOfferedOnlyWhenThePickerSaysSo) {
    for (const bool effects : {true, false}) {
        SCOPED_TRACE(effects);
        platform::FontPicker picker = pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clRed, 0);
        picker.showEffects = effects;
        platform::FontDialog dialog(picker, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("fontColor"))->isVisible(), effects);
        // Every check box found in the dialog has to follow the flag, so one that is not an effect
        // would fail here when effects are off.
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            EXPECT_EQ(box->isVisible(), effects) << box->text().toStdString();
        EXPECT_EQ(dialog.record().color, clRed) << "the color stays what it was";
    }
}

// The keys go to an edit field inside the embedded QFontDialog, which is a dialog itself and would
// by default answer them by closing just itself. The outer dialog has to end with the matching
// result while the chooser stays in place.
TEST(FontDialog, EscapeAndEnterInTheChooserCloseTheWholeDialog) {
    const struct {
        Qt::Key key;
        int result;
    } cases[] = {{Qt::Key_Escape, QDialog::Rejected}, {Qt::Key_Return, QDialog::Accepted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        platform::FontDialog dialog(pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clBlack, 0),
                                    nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* face = dialog.findChild<QFontDialog*>()->findChild<QLineEdit*>();
        ASSERT_NE(face, nullptr);
        QTest::keyClick(face, c.key);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
        // The outer dialog is closed by now, so isVisible() would be false in either case.
        // isVisibleTo() tells whether the chooser itself was hidden.
        EXPECT_TRUE(dialog.findChild<QFontDialog*>()->isVisibleTo(&dialog))
            << "the chooser stays in the dialog";
    }
}

// A limit of 0 means no limit on that side. With 8 to 12, a picked 20 becomes 12 and a picked 5
// becomes 8; with 8 and 0, a picked 100 stays, as does 72 with both at 0.
TEST(FontPicker, ConfirmedSizeStaysWithinTheLimitsThatAreSet) {
    const struct {
        int minSize, maxSize, picked, kept;
    } cases[] = {{0, 0, 72, 72}, {8, 12, 20, 12}, {8, 12, 5, 8}, {8, 0, 100, 100}};
    QWidget parent;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked);
        // The answer plays the user: it changes the picker, and its return value says whether the
        // choice was confirmed. It puts in the size unlimited, so the limiting has to happen in
        // Execute afterwards.
        platform::SetFontPickerAnswer([&](platform::FontPicker& picker) {
            picker.font.font.setPointSize(c.picked);
            return true;
        });
        platform::FontPicker picker = pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clBlack, 0);
        picker.minSize = c.minSize;
        picker.maxSize = c.maxSize;
        EXPECT_TRUE(picker.Execute(parent));
        EXPECT_EQ(picker.font.font.pointSize(), c.kept);
    }
    // The installed answer holds a reference to a loop variable that is gone by now. Taking it out
    // keeps a later Execute from calling it.
    platform::SetFontPickerAnswer({});
}

TEST(Pickers, CancelKeepsTheValueShownAndConfirmGivesThePickedOne) {
    QWidget parent;
    // clBtnFace names a system color, so its RGB value depends on the palette in use. Converting
    // it to a QColor and back gives the value to expect.
    const TColor shown = platform::FromQColor(platform::ToQColor(clBtnFace));
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        platform::SetColorPickerAnswer([&](platform::ColorPicker& picker) {
            EXPECT_EQ(picker.color, shown) << "a system color is shown as its RGB value";
            picker.color = clYellow;
            return confirm;
        });
        platform::ColorPicker colors{clBtnFace};
        EXPECT_EQ(colors.Execute(parent), confirm);
        // Even after a cancel the field holds the RGB value and no longer clBtnFace, so a caller
        // that must keep the system color has to look at the returned flag.
        EXPECT_EQ(colors.color, confirm ? clYellow : shown);

        // The answer overwrites the whole record before it returns, also in the round that
        // cancels. That round therefore checks that Execute puts the former record back, here size
        // 10 and character set 0.
        platform::SetFontPickerAnswer([&](platform::FontPicker& picker) {
            picker.font = {QFont(QStringLiteral("Liberation Mono"), 20), clRed, 238};
            return confirm;
        });
        platform::FontPicker fonts = pickerWith(QFont(QStringLiteral("Liberation Sans"), 10), clBlack, 0);
        EXPECT_EQ(fonts.Execute(parent), confirm);
        EXPECT_EQ(fonts.font.charset, confirm ? 238 : 0);
        EXPECT_EQ(fonts.font.font.pointSize(), confirm ? 20 : 10);
    }
    platform::SetColorPickerAnswer({});
    platform::SetFontPickerAnswer({});
}

} // namespace
