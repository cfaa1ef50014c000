// FormCreate going on from the hand-off, in a program folder of each test's own, whose "bmp"
// folder the tests write.
#include "app/window/pvx_u1.h"
#include "tests/app/window/window_state.h"

#include "icon_folder_fixture.h"
#include "platform/widgets/handler_guard.h"
#include "tests/platform/temp_folder.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Markers = std::vector<std::pair<int, int>>;
using namespace icon_fixture;

// Builds TForm1 in a temporary program folder and checks what construction alone leaves behind:
// the globals FormReady, LastShownNumber, LanguageName and MessageCount, the poll timer and the
// loaded icons. startAfresh first fills those globals with leftovers and empties the icon folder,
// then a test writes its own icons and makes the window from a StartupState. Errors reach the
// handler installed in SetUp, which collects them instead of opening a box, so it has to be in
// place before a window is made and outlive it.
class FormCreateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetErrorDialog([this](const QString& text) { errors.push_back(text); });
        startAfresh();
    }
    // An empty "bmp" folder, no errors seen, and what an earlier window of the process may have left.
    void startAfresh() {
        // The old window goes first, so nothing its destruction does can change the values set
        // below.
        form.reset();
        errors.clear();
        resetBmpFolder(folder());
        // True on purpose: the failure cases can then see that construction turned it to false.
        FormReady = true;
        LastShownNumber = 9;
        LanguageName = "Magyar";
        MessageCount = 42;
    }
    void TearDown() override {
        form.reset();
        resetBmpFolder(folder());
        platform::SetErrorDialog({});
    }

    StartupState displayInstance() const {
        StartupState state;
        state.folder = folder();
        state.args = {"/tmp/message.txt", "2"};
        // Differs from the 42 of startAfresh, so a MessageCount of 7 must come from this state.
        state.messageCount = 7;
        state.displayInstance = true;
        return state;
    }

    std::string folder() const { return programFolder.path(); }

    TempFolder programFolder;
    std::vector<QString> errors;
    std::unique_ptr<TForm1> form;
};

TEST_F(FormCreateTest, RunWithoutArgumentsOnlyReadsTheSettings) {
    // A usable icon is on disk, so a count of 0 later means that the list was not loaded, not that
    // it was missing.
    writeBitmap(folder(), "a", 1, 1);
    writeList(folder(), "a\r\n");
    form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder()));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(FormReady);
    EXPECT_EQ(MessageCount, 0);
    EXPECT_EQ(LastShownNumber, 0);
    EXPECT_EQ(LanguageName, "English");
    EXPECT_FALSE(form->Timer1->isActive()) << "never polls";
    EXPECT_EQ(form->ImageList1.count(), 0) << "loads no icons";
}

TEST_F(FormCreateTest, DisplayInstanceLoadsTheIconsAndStartsTheTimer) {
    writeBitmap(folder(), "a", 1, 2);
    writeBitmap(folder(), "c", 2, 1);
    // The list names b, but no bitmap b is written: it is skipped without an error and leaves no
    // gap. The two images of a give {1, 0} and {1, 1}, and c follows with {2, 0}.
    writeList(folder(), "a\r\nb\r\nc\r\n");
    form = std::make_unique<TForm1>(displayInstance());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(FormReady);
    EXPECT_EQ(MessageCount, 7) << "this run's message number";
    EXPECT_EQ(LastShownNumber, 0);
    EXPECT_EQ(LanguageName, "English");
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 500);
    const Markers expected = {{1, 0}, {1, 1}, {2, 0}};
    EXPECT_EQ(markersOf(form->ImageList1), expected);
}

TEST_F(FormCreateTest, DisplayInstanceWithoutIconListStillStarts) {
    form = std::make_unique<TForm1>(displayInstance());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(FormReady);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->ImageList1.count(), 0);
}

TEST_F(FormCreateTest, IoErrorEndsFormCreateAtThatStepAndTheWindowStillShows) {
    struct Case {
        const char* what;
        StartupState state;
        const char* path;
    };
    StartupState handOffFailed;
    handOffFailed.folder = folder();
    handOffFailed.args = {"/tmp/message.txt"};
    handOffFailed.messageCount = 3;
    handOffFailed.handOffError = platform::InOutError(13, "/opt/plovix/email3.msg", "Permission denied");
    // Kept in a local because Case stores a bare pointer, which must stay valid through the loop.
    const std::string list = folder() + "/bmp/list.txt";
    const Case cases[] = {
        {"the hand-off failed", handOffFailed, "/opt/plovix/email3.msg"},
        {"the icon list cannot be read", displayInstance(), list.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        // Done for the hand-off case too: had construction gone on to the icons after that error,
        // a second error would be collected and the count of 1 would fail.
        makeListUnreadable(folder());
        form = std::make_unique<TForm1>(c.state);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains(QString::fromStdString(c.path))) << errors[0].toStdString();
        if (c.state.handOffError) {
            EXPECT_TRUE(errors[0].contains(QStringLiteral("13")));
            EXPECT_TRUE(errors[0].contains(QStringLiteral("Permission denied")));
        }
        EXPECT_FALSE(FormReady);
        EXPECT_FALSE(form->Timer1->isActive());
        // These three hold in both cases, so the settings and the message number do not depend on
        // the step that failed.
        EXPECT_EQ(LastShownNumber, 0);
        EXPECT_EQ(LanguageName, "English");
        EXPECT_EQ(MessageCount, c.state.messageCount);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
}

} // namespace
