// The real color and font pickers under a window manager: opened from the context menu, modal
// over the window while the poll goes on, closed with Escape (nothing changes) or with OK.
// With PLOVIX_SHOT_DIR set, each open picker is saved there as a screenshot of the screen.
#include "app/window/pvx_u1.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/picker_seam.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/tcolor_qt.h"
#include "platform/widgets/widget_color.h"
#include "tests/app/window/delivered_message.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/patience.h"
#include "tests/platform/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Closing { Escape, Ok };

// The pickers here run their own modal event loops, so a test cannot simply call a command and
// then inspect the dialog. The checks are passed to pick(), which runs them from a timer while the
// picker is open.
class WindowPickersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        LastShownNumber = 0;
        NoteTemplate = "%s new e-mail(s) arrived!";
        form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder.path()));
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().size() != form->geometry().size(); },
                                    Patience))
            << "the window got no frame";
        // As in a display instance, so that the poll runs while a picker is open.
        form->Timer1->start();
    }
    void TearDown() override {
        form.reset();
        platform::SetErrorDialog({});
    }

    // Right-clicks the note pane and clicks the item; runs visit once the picker is up. Returns
    // when the picker has closed.
    void pick(QAction* item, const std::function<void(QDialog&)>& visit) {
        bool visited = false;
        // Looks without waiting: the picker opens inside the click below.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick may come before the dialog exists or before the screen shows it. It then does
            // nothing, and the next one looks again 20 ms later.
            if (!dialog || !dialog->isVisible() || !dialog->windowHandle()->isExposed()) return;
            // Has to stop before visit runs: the waits inside visit process events, so a timer
            // still running would call visit a second time for the same dialog.
            watch.stop();
            visit(*dialog);
            visited = true;
        });
        watch.start();
        const QPoint at = form->Panel1->geometry().center();
        // The click goes to the native window handle and so through Qt's normal dispatch, where a
        // modal dialog can block it.
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->PopupMenu1->isVisible(); }, Patience));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->PopupMenu1));
        // This call returns only when the picker has closed, so visited is already final on the
        // next line.
        QTest::mouseClick(form->PopupMenu1->windowHandle(), Qt::LeftButton, {},
                          form->PopupMenu1->actionGeometry(item).center());
        EXPECT_TRUE(visited) << "no picker opened";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the picker closed";
    }

    // What every picker shows: modal over Form1, and the poll goes on underneath.
    void checkModalWhileThePollGoesOn(QDialog& dialog, const char* shot) {
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        // The same right click that opened the menu in pick() must now have no effect, because a
        // window modal dialog blocks input to its parent.
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, form->Panel1->geometry().center());
        EXPECT_FALSE(form->PopupMenu1->isVisible()) << "the window cannot be reached";
        EXPECT_EQ(dialog.parentWidget(), form.get());
        // The message number follows the row count, because a test opens two pickers on one form:
        // the first delivers message 1 and the second message 2. The wait lets Timer1 fire inside
        // the picker's event loop.
        const int rows = form->ListView1->topLevelItemCount();
        DeliverMessage(folder, rows + 1, "From: a\r\nSubject: while picking\r\nTo: b\r\n\r\nbody\r\n");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return form->ListView1->topLevelItemCount() == rows + 1; }, Patience))
            << "a row came while the picker was open";
        const QByteArray folderForShots = qgetenv("PLOVIX_SHOT_DIR");
        if (folderForShots.isEmpty()) return;
        QTest::qWait(200); // let the window manager draw its frames
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folderForShots) + "/" +
                                                             QString::fromLatin1(shot) + ".png");
    }

    static void close(QDialog& dialog, Closing closing) {
        if (closing == Closing::Escape) {
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        } else {
            // Looked up by type and not by name, so the same code presses OK in the color and the
            // font picker.
            QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, Patience));
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

TEST_F(WindowPickersTest, ColorPickerOpensFromTheMenuAndClosesWithEscapeAndWithOk) {
    const struct {
        Closing closing;
        const char* shot;
        TColor after;
    } cases[] = {
        {Closing::Escape, "color-picker-escape", clBtnFace},
        {Closing::Ok, "color-picker-ok", RgbColor(0, 128, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        pick(form->SetNoteBkgColor1, [&](QDialog& dialog) {
            auto* colors = qobject_cast<QColorDialog*>(&dialog);
            ASSERT_NE(colors, nullptr);
            EXPECT_EQ(colors->currentColor(), form->Panel1->palette().color(QPalette::Window))
                << "starts from the note's color";
            checkModalWhileThePollGoesOn(dialog, c.shot);
            // The color is changed in both cases, so Escape has a changed choice to discard.
            colors->setCurrentColor(QColor(0, 128, 255));
            close(dialog, c.closing);
        });
        EXPECT_EQ(platform::WidgetColor(*form->Panel1), c.after);
    }
}

TEST_F(WindowPickersTest, FontPickerOpensFromTheMenuAndClosesWithEscapeAndWithOk) {
    const struct {
        Closing closing;
        const char* shot;
        int charsetAfter;
    } cases[] = {
        {Closing::Escape, "font-picker-escape", 204},
        {Closing::Ok, "font-picker-ok", 238},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        pick(form->SetNoteFont1, [&](QDialog& dialog) {
            // The character set box and the color button are found by their object names,
            // "charset" and "fontColor", so the dialog has to keep those names.
            auto* charsets = dialog.findChild<QComboBox*>(QStringLiteral("charset"));
            ASSERT_NE(charsets, nullptr);
            EXPECT_EQ(charsets->currentData().toInt(), 204) << "starts from the note's character set";
            EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("fontColor")), nullptr);
            checkModalWhileThePollGoesOn(dialog, c.shot);
            // findData() turns the value 238 into its index. If the box had no such entry the
            // index would be -1, nothing would be selected, and the check for 238 after OK would
            // fail.
            charsets->setCurrentIndex(charsets->findData(238));
            close(dialog, c.closing);
        });
        const platform::FontRecord note = platform::FontRecordOf(*form->Panel1);
        EXPECT_EQ(note.charset, c.charsetAfter);
        // Holds after both closings: taking a new character set must not cost the note its bold.
        EXPECT_TRUE(note.font.bold());
    }
}

TEST_F(WindowPickersTest, QuotesColorShowsOnTheScreenAtOnce) {
    form->Memo1->Lines().Add("> quoted");
    form->Memo1->Lines().Add("plain");
    QWidget& text = *form->Memo1->viewport();
    const int pitch = form->Memo1->fontMetrics().lineSpacing();
    // The X server's pixels of a line of the message pane.
    const auto pixelsOnScreen = [&](int line, const QColor& color) {
        const QPoint at = text.mapToGlobal(QPoint(0, line * pitch));
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), text.width(), pitch).toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == color) ++count;
        return count;
    };
    const QColor red = platform::ToQColor(clRed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pixelsOnScreen(0, red) > 0; }, Patience))
        << "quoted in red first";

    const QColor blue = platform::ToQColor(RgbColor(0, 0, 200));
    // Only the painting matters here, so the picker is answered by a hook. It is removed right
    // after the trigger, so that later color commands open the real picker again.
    platform::SetColorPickerAnswer([](platform::ColorPicker& picker) {
        picker.color = RgbColor(0, 0, 200);
        return true;
    });
    form->SetQuotesColor1->trigger();
    platform::SetColorPickerAnswer({});
    // Both conditions must hold in the same look: the old red gone from the quoted line and the
    // new blue present.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pixelsOnScreen(0, red) == 0 && pixelsOnScreen(0, blue) > 0; },
                                Patience));
    EXPECT_EQ(pixelsOnScreen(1, blue), 0) << "the plain line stays in the font color";
}

} // namespace
