// The new-mail poll with real delivering runs. This test program is the display instance of a
// program folder of each test's own: it holds the instance mutex there, and the test copies the real
// plovix beside it, whose runs then only deliver.
#include "app/window/poller.h"
#include "app/window/pvx_u1.h"
#include "platform/widgets/announcement.h"
#include "platform/widgets/file_watch.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "tests/app/window/display_instance_fixture.h"
#include "tests/app/window/window_state.h"
#include "tests/platform/child_process.h"
#include "tests/platform/temp_folder.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Delivers mail with the real program as a child process and checks what a window inside this test
// process lists, notes and reports. deliver() saves a mail outside the program folder and runs the
// copied plovix, which spools it and raises the counter. Then tick(), the timer or the change
// watch makes the window poll, and rows() reads the list back. Progress sits in the globals
// LastShownNumber and MessageCount, which outlive a window and a test, so SetUp resets them and a
// test looping over new windows resets LastShownNumber itself. Reported errors gather in the
// fixture's errors unless a test installs a dialog of its own.
struct Row {
    std::int32_t number;
    std::string from, subject, to;
    // Compares all four members, which lets EXPECT_EQ check whole vectors of rows, order and
    // message numbers included.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Row. A failing
// comparison then prints 1 [a@x|one|me] rather than the raw bytes of the object.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.number << " [" << row.from << "|" << row.subject << "|" << row.to << "]";
}

// Has no icon line, unlike a spooled file: the delivering run gets the icon number as an argument
// of its own.
std::string message(const std::string& from, const std::string& subject, const std::string& to = "me") {
    return "From: " + from + "\r\nSubject: " + subject + "\r\nTo: " + to + "\r\n\r\nbody\r\n";
}

class PollerTest : public DisplayInstanceTest {
  protected:
    void SetUp() override {
        DisplayInstanceTest::SetUp();
        emptyProgramFolder();
        // Without overwrite_existing the copy throws when the folder already has a plovix from an
        // earlier test.
        fs::copy_file(PVX_PLOVIX, folder + "/plovix", fs::copy_options::overwrite_existing);
        LastShownNumber = 0;
        MessageCount = 0;
        // The count takes the place of %s, so a counter at 3 reads "3 new e-mail(s) arrived!".
        NoteTemplate = "%s new e-mail(s) arrived!";
    }
    void TearDown() override {
        DisplayInstanceTest::TearDown();
        emptyProgramFolder();
    }

    // No spool and no icons: what an earlier test left goes.
    void emptyProgramFolder() {
        // QDir::Files leaves out folders and FIFOs, so an email2.msg of such a kind survives this.
        // The test that makes them removes them itself.
        QDir dir(QString::fromStdString(folder));
        for (const QString& name : dir.entryList({"msgno.txt", "email*.msg"}, QDir::Files))
            dir.remove(name);
        // A window created after this finds no bitmaps, so icons of one test cannot show up in the
        // next.
        QDir(QString::fromStdString(folder + "/bmp")).removeRecursively();
    }

    // A real delivering run, which finds this process holding the instance mutex.
    void deliver(const std::string& bytes, const std::string& icon = "-1") {
        // Names count the calls of deliver(), not the spool numbers. The two part as soon as
        // deliverPath() is used directly or the spool is emptied.
        const std::string path = messages.file("message" + std::to_string(++delivered) + ".eml");
        WriteBytes(path, bytes);
        deliverPath(path, icon);
    }
    // The expected exit status is a parameter because a run that cannot read its mail ends with 1.
    // A failed assertion leaves only this helper, and the calling test goes on.
    void deliverPath(const std::string& path, const std::string& icon = "-1", int status = 0) {
        ChildProcess run({folder + "/plovix", path, icon});
        ASSERT_EQ(run.wait(), status) << run.errorOutput();
    }
    // A delivering run that reads the message from standard input, as a mail filter pipes it.
    void deliverPiped(const std::string& bytes) {
        ChildProcess run({folder + "/plovix", "-"});
        ASSERT_TRUE(run.writeInput(bytes));
        // The child reads until its input ends, so waiting for it with the pipe still open would
        // never return.
        run.closeInput();
        ASSERT_EQ(run.wait(), 0) << run.errorOutput();
    }

    // Handles events until the list has that many rows; false when the bound, which only keeps a
    // broken poll from hanging the test, ran out. (QTRY_ would return from a failing gtest body.)
    bool waitForRows(int count) {
        QDeadlineTimer bound(10000);
        while (form->ListView1->topLevelItemCount() != count && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Compares the count again instead of asking the deadline, so a row that came in the last
        // round still counts.
        return form->ListView1->topLevelItemCount() == count;
    }

    // The number comes from the data of the first column and not from the row's position, because
    // the two differ once a number has no row: messages 1, 2, 4 and 5 sit at positions 0 to 3.
    std::vector<Row> rows() const {
        std::vector<Row> found;
        for (int i = 0; i < form->ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = form->ListView1->topLevelItem(i);
            found.push_back({item->data(0, MessageNumberRole).toInt(), item->text(0).toStdString(),
                             item->text(1).toStdString(), item->text(2).toStdString()});
        }
        return found;
    }
    std::string note() const { return form->Panel1->text().toStdString(); }

    // Source mails lie apart from the program folder, so none of them can be taken for a spooled
    // message.
    TempFolder messages;
    int delivered = 0;
};

TEST_F(PollerTest, MessagesSpooledBeforeTheStartAreListedInOrderAtTheFirstPoll) {
    deliver(message("a@x", "one"));
    deliver(message("b@x", "two"));
    deliver(message("c@x", "three"));
    createDisplayInstance();
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 500);
    // Creating the window lists nothing by itself; the first poll does. The checks before tick()
    // depend on no events being handled in between.
    EXPECT_TRUE(rows().empty());

    tick();
    EXPECT_EQ(rows(), (std::vector<Row>{
                          {1, "a@x", "one", "me"}, {2, "b@x", "two", "me"}, {3, "c@x", "three", "me"}}));
    EXPECT_EQ(note(), "3 new e-mail(s) arrived!");
    EXPECT_EQ(LastShownNumber, 3);
    EXPECT_EQ(MessageCount, 3);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(form->Timer1->isActive());
}

// What a screen reader is told to speak: the name of the notification object each time it shows.
class Announcements : public QObject {
  public:
    // The window must already have its Announcement child, since the result of findChild is
    // dereferenced unchecked.
    explicit Announcements(QWidget& window) : object_(*window.findChild<platform::Announcement*>()) {
        object_.installEventFilter(this);
    }
    // Returning false lets the widget handle the event as usual, so watching changes nothing in
    // what is announced.
    bool eventFilter(QObject*, QEvent* event) override {
        // The name is read at the moment of showing. A note whose text were set only afterwards
        // would be recorded with its old text and fail the test.
        if (event->type() == QEvent::Show) said.push_back(object_.accessibleName().toStdString());
        return false;
    }
    QAccessible::Role role() const { return QAccessible::queryAccessibleInterface(&object_)->role(); }

    std::vector<std::string> said;

  private:
    QWidget& object_;
};

TEST_F(PollerTest, APollThatListsMailAnnouncesTheNoteOnceWithItsFinalText) {
    deliver(message("a@x", "one"));
    deliver(message("b@x", "two"));
    deliver(message("c@x", "three"));
    createDisplayInstance();
    // Only a window that shows shows its children.
    form->show();
    // Created after the window is shown, so it records only what the polls cause.
    Announcements announcements(*form);
    EXPECT_EQ(announcements.role(), QAccessible::Notification);

    tick();
    EXPECT_EQ(announcements.said, std::vector<std::string>{"3 new e-mail(s) arrived!"})
        << "one poll, three rows";
    tick();
    EXPECT_EQ(announcements.said.size(), 1u) << "a poll that lists nothing says nothing";
    deliver(message("d@x", "four"));
    tick();
    // The note gives the counter, not the rows added by this poll: one more mail after three reads
    // 4, not 1.
    EXPECT_EQ(announcements.said,
              (std::vector<std::string>{"3 new e-mail(s) arrived!", "4 new e-mail(s) arrived!"}));
}

TEST_F(PollerTest, AMessageHandedOverWhileTheWindowRunsIsListedByTheTimer) {
    createDisplayInstance();
    // This poll finds an empty spool, so the row expected later can only come from a poll after
    // the delivery.
    tick();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(note(), "");

    // Without the change watch only the real timer can pick it up.
    delete form->findChild<platform::FileChangeWatch*>();
    deliver(message("a@x", "late"));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "a@x", "late", "me"}}));
    EXPECT_EQ(note(), "1 new e-mail(s) arrived!");
}

TEST_F(PollerTest, ASubjectOfAMegabyteOfEncodedWordsIsListedAtOnceAndStartsLikeAShortOne) {
    // 32 bytes a word, so 4 KB and 1 MB both end at the end of a word.
    const std::string word = "=?ISO-8859-1?Q?Caf=E9_au_lait?= ";
    std::string shortSubject;
    // 128 words of 32 bytes make 4096 bytes, and the 32768 words of the long subject make 1048576.
    for (int i = 0; i < 128; ++i)
        shortSubject += word;
    std::string longSubject;
    for (int i = 0; i < 32 * 1024; ++i)
        longSubject += word;
    createDisplayInstance();
    deliver(message("a@x", shortSubject));
    QTRY_COMPARE_WITH_TIMEOUT(form->ListView1->topLevelItemCount(), 1, 10000);

    deliver(message("b@x", longSubject));
    // The poll that lists it; decoding the whole value took seconds, in the sanitizer build more.
    QElapsedTimer poll;
    poll.start();
    // Only the poll is timed. The delivery of the megabyte before it is left out of the limit of
    // one second.
    tick();
    EXPECT_LT(poll.elapsed(), 1000);
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 2);
    const QString shortRow = form->ListView1->topLevelItem(0)->text(1);
    const QString longRow = form->ListView1->topLevelItem(1)->text(1);
    // With no settings file the underscores stay and so does the space between two encoded words,
    // unlike in the MIME reading.
    EXPECT_TRUE(shortRow.startsWith(QString::fromUtf8("Caf\u00E9_au_lait Caf\u00E9_au_lait")))
        << shortRow.left(80).toStdString();
    // The long row must begin with everything the short one shows, so wherever decoding stops, it
    // is not within the first 4 KB.
    EXPECT_TRUE(longRow.startsWith(shortRow)) << longRow.left(80).toStdString();
    EXPECT_GT(longRow.size(), shortRow.size());
}

TEST_F(PollerTest, ANumberWithoutMessageFileGetsNoRowAndCountsAsHandled) {
    deliver(message("1", "s1"));
    deliver(message("2", "s2"));
    // The run fails with status 1 but has already taken number 3, so the next mail becomes message
    // 4 and a gap stays in the spool.
    deliverPath(messages.file("does-not-exist.eml"), "-1", 1);
    deliver(message("4", "s4"));
    deliver(message("5", "s5"));
    createDisplayInstance();
    tick();
    EXPECT_EQ(rows(),
              (std::vector<Row>{
                  {1, "1", "s1", "me"}, {2, "2", "s2", "me"}, {4, "4", "s4", "me"}, {5, "5", "s5", "me"}}));
    EXPECT_EQ(LastShownNumber, 5);
    // The note counts numbers up to the counter, so it says 5 although only four rows exist.
    EXPECT_EQ(note(), "5 new e-mail(s) arrived!");
}

TEST_F(PollerTest, ARunWithoutArgumentsListsNothingAndNeverPolls) {
    deliver(message("a@x", "waiting"));
    // Builds the form as a run without arguments would, in the same folder where a message is
    // waiting.
    form = std::make_unique<TForm1>(RunWithoutArgumentsIn(folder));
    EXPECT_FALSE(form->Timer1->isActive());
    // More than two timer intervals of 500 ms, so a timer running by mistake would have polled by
    // now.
    QTest::qWait(1200);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(LastShownNumber, 0);
}

TEST_F(PollerTest, ASpoolEmptiedByAnotherWindowEmptiesTheListAndItsRefillIsListedFrom1) {
    for (const char* subject : {"a", "b", "c"})
        deliver(message("x", subject));
    createDisplayInstance();
    tick();
    ASSERT_EQ(rows().size(), 3u);
    // Another process empties the spool, and it fills again, below the last shown number.
    emptyProgramFolder();
    // The new files take numbers 1 and 2 while the last shown number is still 3. A poll that only
    // looked for numbers above 3 would list nothing and keep the old rows, so it has to notice
    // that the counter fell and start again from 1.
    deliver(message("x", "d"));
    deliver(message("x", "e"));
    tick();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows().front(), (Row{1, "x", "d", "me"}));
    EXPECT_EQ(rows().back(), (Row{2, "x", "e", "me"}));
    EXPECT_EQ(LastShownNumber, 2);
    deliver(message("x", "f"));
    tick();
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows().back(), (Row{3, "x", "f", "me"}));
    // Emptied with nothing after it: no rows and no note until the next message.
    emptyProgramFolder();
    // With the counter file gone the count is 0, which clears the rows and the note and takes
    // LastShownNumber back to 0. The next mail is then listed as message 1.
    tick();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(note(), "");
    EXPECT_EQ(LastShownNumber, 0);
    deliver(message("x", "g"));
    tick();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows().back(), (Row{1, "x", "g", "me"}));
}

TEST_F(PollerTest, DecodedBytesAreShownInTheListFontsCharacterSet) {
    struct Case {
        const char* catches;
        int charset;
        QString from;
    };
    // The encoded word gives the bytes E9 20 F8, and its own label ISO-8859-2 plays no part. Byte
    // F8 is ř in windows-1250, ш in windows-1251 and ø in windows-1252, so each character set
    // gives another name.
    const Case cases[] = {
        {"east European list font at creation: windows-1250", 238, QString::fromUtf8("Ren\u00e9 \u0159")},
        {"Russian: windows-1251", 204, QString::fromUtf8("Ren\u0439 \u0448")},
        {"ANSI: windows-1252", 0, QString::fromUtf8("Ren\u00e9 \u00f8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        LastShownNumber = 0;
        emptyProgramFolder();
        deliver(message("=?ISO-8859-2?Q?Ren=E9=20=F8?=", "s"));
        createDisplayInstance();
        platform::FontRecord listFont = platform::FontRecordOf(*form->ListView1);
        // The first case leaves the font alone, which also proves that a new list starts with
        // character set 238. The others change it before the poll that lists the row.
        if (c.charset != 238) {
            listFont.charset = c.charset;
            platform::SetFontRecord(*form->ListView1, listFont);
        }
        tick();
        ASSERT_EQ(form->ListView1->topLevelItemCount(), 1);
        EXPECT_EQ(form->ListView1->topLevelItem(0)->text(0), c.from);
    }
}

TEST_F(PollerTest, TheIconNumberPicksTheStateImageWithoutAnUpperLimitBelowTheImageCount) {
    // One bitmap of 20 slices, each marked by its own color at (8, 8).
    QDir().mkpath(QString::fromStdString(folder + "/bmp"));
    // 320 by 16 pixels, cut into images 16 pixels wide.
    QImage strip(16 * 20, 16, QImage::Format_RGB888);
    strip.fill(QColor(0x56, 0x34, 0x12));
    // The red part tells the slices apart: slice 15 has its mark at x = 248 with the color (150,
    // 200, 7).
    for (int slice = 0; slice < 20; ++slice)
        strip.setPixelColor(16 * slice + 8, 8, QColor(10 * slice, 200, 7));
    strip.save(QString::fromStdString(folder + "/bmp/strip.bmp"), "BMP");
    // The list names the bitmap without its extension. Both files must exist before the window is
    // created, because the image count is already checked ahead of the first poll.
    WriteBytes(folder + "/bmp/list.txt", "strip\r\n");

    struct Case {
        const char* icon;
        int slice; // -1: no image
    };
    // Icon numbers count from 1 and slices from 0, so icon 20 is slice 19, the last one. Zero, a
    // negative number, one past the end and text that is no number each give a row without an
    // image, and none of them makes the delivery fail.
    const Case cases[] = {{"1", 0}, {"16", 15}, {"20", 19}, {"0", -1}, {"-1", -1}, {"21", -1}, {"x", -1}};
    for (const Case& c : cases)
        deliver(message("x", c.icon), c.icon);
    createDisplayInstance();
    ASSERT_EQ(form->ImageList1.count(), 20);
    tick();
    ASSERT_EQ(form->ListView1->topLevelItemCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("icon ") + cases[i].icon);
        const QImage shown =
            form->ListView1->topLevelItem(static_cast<int>(i))->icon(0).pixmap(16, 16).toImage();
        // The pixel at (8, 8) of the shown image is the slice's mark. Where no image belongs to
        // the row, it has to be fully transparent.
        const QColor centre = shown.pixelColor(8, 8);
        if (cases[i].slice < 0)
            EXPECT_EQ(centre.alpha(), 0);
        else
            EXPECT_EQ(centre, QColor(10 * cases[i].slice, 200, 7));
    }
}

TEST_F(PollerTest, AnErrorShowsOneDialogReleasesTheSpoolLockAndPollingGoesOn) {
    deliver(message("1", "s1"));
    deliver(message("2", "s2"));
    deliver(message("3", "s3"));
    // Message 2's icon line is no number: reading it fails with error 106.
    WriteBytes(folder + "/email2.msg", "two\r\nSubject: bad\r\n\r\n");
    createDisplayInstance();

    int openDialogs = 0;
    int mostOpenAtOnce = 0;
    bool spoolLockFreeDuringDialog = false;
    // Stands in for the dialog and runs inside the poll's error handling, so it can look at the
    // state while the user would be reading.
    platform::SetErrorDialog([&](const QString& text) {
        errors.push_back(text.toStdString());
        // A dialog opened from within the wait below would raise the count to 2 before the first
        // one takes it back.
        mostOpenAtOnce = std::max(mostOpenAtOnce, ++openDialogs);
        // Has to be read here: after tick() returns, the lock would be free even if it had been
        // held throughout the dialog. Held that long, it would keep delivering runs waiting for
        // the user.
        spoolLockFreeDuringDialog = spoolLockFree();
        // The user takes a while: ticks that would fire meanwhile must not poll again.
        QTest::qWait(1200);
        --openDialogs;
    });
    tick();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("106"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("email2.msg"), std::string::npos) << errors[0];
    EXPECT_EQ(mostOpenAtOnce, 1);
    EXPECT_TRUE(spoolLockFreeDuringDialog);
    EXPECT_TRUE(form->Timer1->isActive());
    // The poll stops at the message that fails, so row 1 stays and message 3 has to wait for the
    // next poll.
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "1", "s1", "me"}}));

    // The next poll goes on after the number that failed, and reports it no more.
    tick();
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "1", "s1", "me"}, {3, "3", "s3", "me"}}));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(LastShownNumber, 3);
}

TEST_F(PollerTest, ACounterThatIsNoNumberIsReportedAndPollingResumesOnceItIsMended) {
    createDisplayInstance();
    WriteBytes(folder + "/msgno.txt", "x\r\n");
    // The start leaves the count at 1, so the 0 found after the tick must have been set by the
    // poll itself.
    ASSERT_EQ(MessageCount, 1);
    tick();
    EXPECT_EQ(MessageCount, 0) << "the note text reads what the poll set before the counter failed";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("msgno.txt"), std::string::npos) << errors[0];
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(spoolLockFree());

    // The delivery below raises this 0 to 1, so the mail becomes message 1.
    WriteBytes(folder + "/msgno.txt", "0\r\n");
    deliver(message("a", "mended"));
    tick();
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "a", "mended", "me"}}));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PollerTest, AnLfOnlyMessagePipedInGivesItsRow) {
    // Return-Path comes first and holds an address too, but the first column must show the From
    // line.
    deliverPiped(
        "Return-Path: <a@x>\nFrom: Anna <a@x>\nSubject: =?ISO-8859-1?Q?caf=E9?=\nTo: me@x\n\nbody\n");
    createDisplayInstance();
    tick();
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "Anna <a@x>", "caf\u00e9", "me@x"}}));
}

TEST_F(PollerTest, ARaisedCounterIsPolledAtOnceWithoutWaitingForTheTimer) {
    createDisplayInstance();
    tick();
    // Only the change watch can poll before this interval ends.
    form->Timer1->start(3600 * 1000);
    deliver(message("a@x", "at once"));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "a@x", "at once", "me"}}));
    // A poll started by the watch has to leave the timer running as one started by the timer does,
    // or later changes would start no poll.
    EXPECT_TRUE(form->Timer1->isActive());
    deliverPiped(message("b@x", "piped"));
    EXPECT_TRUE(waitForRows(2));
}

TEST_F(PollerTest, AChangeStartsNoPollWhileTheTimerIsStopped) {
    createDisplayInstance();
    tick();
    // As while a poll runs or the window closes.
    form->Timer1->stop();
    deliver(message("a@x", "later"));
    // Handles events for a while, so a notice of the change does reach the window and has to be
    // ignored there, not just left in the queue.
    QTest::qWait(300);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(LastShownNumber, 0);
}

TEST_F(PollerTest, ACounterAtItsLimitCostsOnlyTheFilesPresent) {
    deliver(message("1", "s1"));
    deliver(message("2", "s2"));
    // The largest 32-bit signed number, with only two files behind it. Trying each number up to it
    // would hold the window for a very long time, so the poll has to go by the files that exist.
    WriteBytes(folder + "/msgno.txt", "2147483647\r\n");
    createDisplayInstance();
    tick();
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "1", "s1", "me"}, {2, "2", "s2", "me"}}));
    EXPECT_EQ(LastShownNumber, 2147483647);

    // Every later delivery fails with one line on standard error; the window goes on.
    ChildOptions noDisplay;
    // Without a display the run cannot open a window for its message and has to write to standard
    // error, where the test can read it.
    noDisplay.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    ChildProcess run({folder + "/plovix", messages.file("message1.eml")}, noDisplay);
    EXPECT_EQ(run.wait(), 1);
    const std::string error = run.errorOutput();
    EXPECT_NE(error.find("Message counter at its limit"), std::string::npos) << error;
    // The number of line feeds is the number of lines.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    tick();
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_TRUE(errors.empty());

    form->show();
    // windowHandle() gives a native window only once the form is shown, so the key is sent after
    // the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Escape did not close the window";
}

// Puts something else in the place of message 2. Opening a FIFO for reading normally blocks until
// somebody writes, so a poll that opened it like a plain file would freeze the window.
TEST_F(PollerTest, AMessageFileThatIsNoRegularFileIsOneErrorAndNoWait) {
    struct Case {
        const char* catches;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, "Is a directory"},
        {"a FIFO that nobody writes",
         [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "Not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catches);
        form.reset();
        emptyProgramFolder();
        // emptyProgramFolder() passes over a folder or a FIFO, so what the case before made is
        // removed here. Nothing happens when the name is free.
        fs::remove_all(folder + "/email2.msg");
        errors.clear();
        LastShownNumber = 0;
        deliver(message("1", "s1"));
        deliver(message("2", "s2"));
        deliver(message("3", "s3"));
        // The name must be free first, because neither a folder nor a FIFO can be made over an
        // existing file.
        fs::remove(folder + "/email2.msg");
        c.make(folder + "/email2.msg");
        createDisplayInstance();
        tick();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(folder + "/email2.msg"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        // The first poll stopped at message 2 and counted it as handled, so this one lists message
        // 3 and reports nothing again.
        tick();
        EXPECT_EQ(rows(), (std::vector<Row>{{1, "1", "s1", "me"}, {3, "3", "s3", "me"}}));
        EXPECT_EQ(errors.size(), 1u);
    }
    // TearDown would leave the FIFO of the last case behind, and a later test would meet it as its
    // message 2.
    fs::remove_all(folder + "/email2.msg");
}

} // namespace

namespace {

TEST_F(PollerTest, AnErrorThatPersistsIsShownOnceAndAgainAfterAPollThatSucceeded) {
    createDisplayInstance();
    WriteBytes(folder + "/msgno.txt", "x\r\n");
    // Three polls meet the same unreadable counter, and only the first may report it.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(errors.size(), 1u) << "every poll showed the same error anew";

    WriteBytes(folder + "/msgno.txt", "0\r\n");
    // This poll reads the counter without trouble, which ends the silence: the same error counts
    // as new when it comes back.
    tick();
    WriteBytes(folder + "/msgno.txt", "x\r\n");
    tick();
    EXPECT_EQ(errors.size(), 2u) << "the error after a poll that succeeded was not shown";
}

TEST_F(PollerTest, WhileTheErrorDialogIsOpenPollingGoesOnAndNoSecondDialogOpens) {
    // Takes away the fixture's collector, so a real message box opens and errors gets no entries
    // in this test.
    platform::SetErrorDialog({});
    createDisplayInstance();
    form->show();
    // Counts visible message boxes among the top-level windows, by class name. Hidden ones do not
    // count.
    auto openDialogs = [] {
        int open = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("QMessageBox") && window->isVisible()) ++open;
        return open;
    };
    WriteBytes(folder + "/msgno.txt", "x\r\n");
    tick();
    // tick() returns while the dialog is still open, and the events handled here let it appear
    // before it is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(openDialogs(), 1);
    // Another error while it is open, then mail.
    WriteBytes(folder + "/msgno.txt", "1\r\n");
    // The counter now reads 1 and the icon line of message 1 is no number, so this poll fails for
    // another reason than the first. Even a different error may not open a second box.
    WriteBytes(folder + "/email1.msg", "no number\r\n\r\n");
    tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(openDialogs(), 1) << "a second dialog opened";
    deliver(message("a", "while the dialog is open"));
    tick();
    QCoreApplication::processEvents();
    // The failed message 1 counts as handled, and the delivery raised the counter from 1 to 2, so
    // the only row has number 2.
    EXPECT_EQ(rows(), (std::vector<Row>{{2, "a", "while the dialog is open", "me"}}));
    EXPECT_EQ(openDialogs(), 1);
    EXPECT_TRUE(form->isVisible());
}

} // namespace
