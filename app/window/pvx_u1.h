#pragma once
// The main window Form1 of the class TForm1, and the process-wide state of its unit.
#include "app/settings/window_settings.h"
#include "app/spool/startup_state.h"
#include "colmemo/widget/color_memo.h"
#include "platform/widgets/color_picker.h"
#include "platform/widgets/font_picker.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/screen_placement.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct MessageHeaders;
class QAction;
class QActionGroup;
class QMenu;

class QTimer;

namespace platform {
class Announcement;
class CodePage;
class OuterBoundsKeeper;
class Panel;
class ReportList;
class Splitter;
class TopStackLayout;
} // namespace platform

// Process-wide state of the unit, one value each per process.
extern bool FormReady;
extern std::int32_t LastShownNumber;
extern std::string LanguageName;
extern std::int32_t MessageCount;
// Its first "%s" stands for a message number in decimal.
extern std::string NoteTemplate;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // Builds the window with the creation values of all its components, then runs FormCreate,
    // which goes on from what the hand-off left: a run without arguments, a display instance, or
    // a hand-off that failed.
    explicit TForm1(StartupState startup);
    ~TForm1() override;

    // Panes, top to bottom; Memo2 lies beneath Memo1.
    platform::Panel* Panel1;
    platform::Splitter* Splitter1;
    platform::ReportList* ListView1;
    platform::Splitter* Splitter2;
    TColorMemo* Memo1;
    TColorMemo* Memo2;

    // PopupMenu1 and its items, in order.
    QMenu* PopupMenu1;
    QAction* AlwaysOnTop1;
    QAction* N4;
    QAction* Note1;
    QAction* List1;
    QAction* Message1;
    QAction* N3;
    QAction* SetNoteBkgColor1;
    QAction* SetListBkgColor1;
    QAction* SetTextBkgColor1;
    QAction* N1;
    QAction* SetNoteFont1;
    QAction* SetListFont1;
    QAction* SetTextFont1;
    QAction* SetQuotesColor1;
    QAction* N2;
    QMenu* Language1;

    platform::ColorPicker ColorDialog1;
    platform::FontPicker FontDialog1;
    QTimer* Timer1;
    platform::ImageList ImageList1;

    // The first showing: applies the language that "Plovix.lng" records and builds the submenu.
    void FormShow(QObject* Sender);
    // Records name in "Plovix.lng" and sets the texts of its section; nothing without the file.
    // Raises InOutError "Unable to write to <path>" before changing any text.
    void ApplyLanguage(const std::string& name);
    // The click of a language entry: checks it and applies its language.
    void NyelvClick(QObject* Sender);

    void FormCreate(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    // The new-mail poll of each tick: lists every message the spool got since the last one.
    void Timer1Timer(QObject* Sender);
    // The message viewer: loads the body of the selected row's message into Memo1 and shows it
    // when Message1 is checked.
    void ListView1Click(QObject* Sender);
    // Runs once per close request (Escape, the close box, the window menu): cleans up the spool,
    // writes "Plovix.cfg" and gives up the instance mutex. Raises platform::InOutError at the
    // failing step; the window then stays, and the next request tries again.
    void FormClose(QObject* Sender);
    // The end of the session (SIGTERM, SIGHUP, the display gone): the settings are written as a
    // close writes them, after a wait of at most half a second on a busy file, and the spool stays
    // as it is, since nobody has seen the list go. What fails is one line on standard error. Uses
    // nothing of the display; the process must end right after.
    void SaveAtSessionEnd();

    // The commands of PopupMenu1, one per item; Sender is the clicked item.
    void AlwaysOnTop1Click(QObject* Sender);
    void Note1Click(QObject* Sender);
    void List1Click(QObject* Sender);
    void Message1Click(QObject* Sender);
    void SetNoteBkgColor1Click(QObject* Sender);
    void SetListBkgColor1Click(QObject* Sender);
    void SetTextBkgColor1Click(QObject* Sender);
    void SetNoteFont1Click(QObject* Sender);
    void SetListFont1Click(QObject* Sender);
    void SetTextFont1Click(QObject* Sender);
    void SetQuotesColor1Click(QObject* Sender);

    // Shows each pane exactly when its menu item is checked: Panel1 for Note1, ListView1 for
    // List1, Memo1 and Memo2 for Message1. The panes below move at once.
    void ShowPanesAsChecked();
    // Stays on top exactly when AlwaysOnTop1 is checked.
    void StackAsChecked();
    bool StaysOnTop() const;
    // The background of the message pane: Memo1 and its backdrop Memo2 always take it together.
    void SetMessagePaneColor(TColor color);

    // The program folder the window works in: its spool, settings, language file and icons.
    const std::string& Folder() const { return startup_.folder; }

    // The outer bounds: left, top, width and height of the window's frame.
    QRect Bounds() const;
    void SetBounds(const QRect& bounds);
    // Bounds read from the settings: set as the screens allow them (platform::PlaceOnScreens).
    void SetStoredBounds(const QRect& stored);
    // The bounds to write into the settings: those that were stored while the window still stands
    // where their placement put it, else the current ones.
    QRect BoundsToStore() const;

    // How mail is read, as "Plovix.cfg" said when the window was created: nothing where it said
    // nothing (then encoded words, and nothing is written back). Set by ReadSettings alone; with
    // MIME reading the message pane shows its text as Unicode whatever its character set says.
    std::optional<MailReading> MailReadingSetting() const { return mailReading_; }
    void SetMailReadingSetting(std::optional<MailReading> reading);
    MailReading ReadsMail() const { return mailReading_.value_or(MailReading::EncodedWords); }

  signals:
    // The window was closed; the application's loop ends with it.
    void Closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // FormShow runs on the first showing only.
    bool formShown_ = false;
    // The names of the language submenu's entries, in the file's order.
    std::vector<std::string> languageEntries_;
    // The entry picked last; none before the first pick, when entries of the recorded name are marked.
    std::optional<size_t> pickedLanguage_;
    // The radio groups of the language entries, one per page of the submenu built so far.
    std::vector<QActionGroup*> languageGroups_;

    // Adds the language entries first to last (not included) to the menu, as one radio group.
    void addLanguageEntries(QMenu& menu, size_t first, size_t last);
    void pollSpool();
    // Empties the list and the note when another window has emptied the spool.
    void forgetListedMessages();
    // The display instance deletes what it listed and keeps the rest; a run without arguments
    // empties the spool.
    void cleanUpSpool();
    // Polls as soon as the window is on the screen, and soon after another process raises the
    // counter, between Timer1's ticks, from then on.
    void watchCounterFile();
    // Lets the counter's changes ask for polls.
    void watchChanges();
    // A change of the counter: a poll soon, shared with the changes that follow closely.
    void askForPoll();
    void runAskedPoll();
    void addMessageRow(std::int32_t number, const MessageHeaders& headers,
                       const platform::CodePage& codePage);
    void createPanes();
    // Memo1 over its backdrop Memo2, below Splitter2.
    void createMessagePane();
    void createPopupMenu();
    void connectViewer();
    // The backdrop in the message pane's place, and the pane emptied.
    void hideMessagePane();
    // Leaves PopupMenu1 as the only menu of a pane that would offer one of its own.
    void passContextMenusUp();
    // Face, size, color and character set of the pane's font through FontDialog1; the pane keeps
    // its own style. False when the user cancelled.
    bool pickFontFor(QWidget& pane);
    // The rows' header bytes shown anew through the list font's character set (as UTF-8 when
    // mail is read as MIME).
    void showRowTexts();
    // The code page through which the rows' texts are shown.
    platform::CodePage rowCodePage() const;

    // What the hand-off left; the shutdown gives up the instance mutex through it.
    StartupState startup_;
    platform::TopStackLayout* stack_;
    // The note spoken by screen readers once per poll that lists mail.
    platform::Announcement* mailNews_;
    platform::OuterBoundsKeeper* bounds_;
    platform::PlacedBounds placedBounds_;
    // A poll error that persists is shown once.
    platform::RepeatingGuard pollGuard_;
    // Clicks on rows so far; a click that waited for the spool lock meanwhile sees a newer one.
    std::uint64_t viewerClicks_ = 0;
    // FormClose began: the poll's timer stays stopped from then on.
    bool closeStarted_ = false;
    // The one poll that changes of the counter asked for, while it waits; and since when.
    QTimer* askedPoll_ = nullptr;
    QElapsedTimer pollAskedAt_;
    // A change asked for a poll while one ran: it asks again when that one ends.
    bool askedDuringPoll_ = false;
    // The last poll listed a slice of the new messages: the next slice follows at once.
    bool listingUnfinished_ = false;
    // The listed numbers whose files a failed close has not deleted yet; taken from the rows at
    // the first close.
    std::optional<std::set<std::int32_t>> listedAtClose_;
    // A close showed that the counter cannot be read: the next one may close without clean-up.
    bool counterErrorShown_ = false;
    // That counter held no number of the spool's (a word, a negative number).
    bool counterDamaged_ = false;
    std::optional<MailReading> mailReading_;
};

// The single window of the process, from the start of its construction to its destruction.
extern TForm1* Form1;
