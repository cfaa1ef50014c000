/*
 * Builds the notifier window and carries it from start to close. The constructor creates the
 * panes, menu and timers and then runs FormCreate, which reads the settings and, for a run with
 * arguments, starts the polling. MessageCount and LastShownNumber are shared with the poll, which
 * moves them on through references, so FormCreate sets them before Timer1 starts. A close request
 * ends in closeEvent, and the Closed signal sent there is what makes RunWindow leave its message
 * loop.
 */
#include "app/window/pvx_u1.h"

#include "app/window/icon_list.h"
#include "app/window/settings_file.h"
#include "platform/widgets/announcement.h"
#include "platform/widgets/font_record.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/key_preview.h"
#include "platform/widgets/keyboard_menu.h"
#include "platform/widgets/outer_bounds.h"
#include "platform/widgets/widget_color.h"
#include "platform/widgets/window_stacking.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

bool FormReady = false;
std::int32_t LastShownNumber = 0;
std::string LanguageName = "English";
std::int32_t MessageCount = 0;
std::string NoteTemplate = "%s new e-mail(s) arrived!";

TForm1* Form1 = nullptr;

namespace {

// CustomizeWindowHint switches off the default decorations, so the title, the system menu and the
// close box each have to be named; minimize and maximize buttons are left out.
constexpr Qt::WindowFlags ToolWindowFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

platform::FontRecord windowFont() {
    QFont font(QStringLiteral("Times New Roman"), 10, QFont::Bold);
    return {font, clWindowText, 204};
}

} // namespace

TForm1::TForm1(StartupState startup) : QWidget(nullptr, ToolWindowFlags), startup_(std::move(startup)) {
    // FormCreate and what it calls reach the window through Form1 already.
    Form1 = this;
    // Error dialogs belong to the window and show above it.
    platform::SetErrorDialogOwner(this);
    setWindowTitle(QStringLiteral("Plovix! v6.0"));
    platform::SetFontRecord(*this, windowFont());
    platform::SetWidgetColor(*this, clWindow);
    new platform::KeyPreview(*this, [this](QChar& key) { FormKeyPress(this, key); });
    bounds_ = new platform::OuterBoundsKeeper(*this);
    SetBounds(QRect(255, 208, 597, 434));

    createPanes();
    mailNews_ = new platform::Announcement(this);
    createPopupMenu();
    new platform::KeyboardMenu(*this, *PopupMenu1);
    passContextMenusUp();
    connectViewer();

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
    // Single shot, so each start gives one poll at most: askForPoll restarts it while a burst of
    // deliveries goes on, and Timer1Timer starts it with 0 for the next slice.
    askedPoll_ = new QTimer(this);
    askedPoll_->setSingleShot(true);
    connect(askedPoll_, &QTimer::timeout, this, [this] { runAskedPoll(); });

    FontDialog1.font = {QFont(QStringLiteral("MS Sans Serif"), 8), clWindowText, 1};

    StackAsChecked();
    ShowPanesAsChecked();

    // Runs last because FormCreate starts Timer1 and reads the settings into this window, so the
    // timers and panes must exist by then.
    platform::Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    // The check leaves Form1 alone when it already points to another window.
    if (Form1 == this) Form1 = nullptr;
    delete PopupMenu1;
}

void TForm1::FormCreate(QObject*) {
    FormReady = false;
    LastShownNumber = 0;
    LanguageName = "English";
    MessageCount = startup_.messageCount;
    // Thrown before Timer1 starts and before FormReady is set: after a failed hand-off the window
    // neither polls nor counts as ready.
    if (startup_.handOffError) throw platform::InOutError(*startup_.handOffError);
    // A run without arguments lists nothing: it returns before the icons are loaded, Timer1 is
    // started or the counter file is watched.
    if (startup_.args.empty()) {
        MessageCount = 0;
        FormReady = true;
        ReadSettings(*this);
        return;
    }
    ReadSettings(*this);
    LoadIconList(ImageList1, Folder());
    // Must be running by the time the window is first exposed, because the callback that
    // watchCounterFile sets makes its early poll only while Timer1 is active.
    Timer1->start();
    watchCounterFile();
    FormReady = true;
}

void TForm1::FormKeyPress(QObject*, QChar& Key) {
    if (Key != QChar(27)) return;
    close();
    // Taken: a key that no widget takes is handed to the window again (three times for one press
    // under X), and each time would be a close request of its own.
    Key = QChar();
}

bool TForm1::StaysOnTop() const {
    return platform::StaysOnTop(*this);
}

void TForm1::StackAsChecked() {
    platform::SetStaysOnTop(*this, AlwaysOnTop1->isChecked());
}

QRect TForm1::Bounds() const {
    return platform::OuterBounds(*this);
}

void TForm1::SetBounds(const QRect& bounds) {
    bounds_->setBounds(bounds);
}

// Stored bounds go through placedBounds_ because BoundsToStore turns the current bounds back
// through the same object; a direct SetBounds would leave it unaware of the stored rectangle.
void TForm1::SetStoredBounds(const QRect& stored) {
    placedBounds_ = platform::PlacedBounds(stored);
    SetBounds(placedBounds_.placed());
}

QRect TForm1::BoundsToStore() const {
    return placedBounds_.toStore(Bounds());
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    platform::Guarded([&] { PopupMenu1->popup(event->globalPos()); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The close box, the window menu and Escape all come here; the toolkit lets no second close
    // in while FormClose waits.
    const bool closed = platform::Guarded([this] { FormClose(this); });
    // When FormClose fails, the request is refused: the window stays open, Closed is not sent and
    // the program runs on.
    if (!closed) {
        event->ignore();
        return;
    }
    // RunWindow switches off quitting on the last closed window, so without this signal an
    // accepted close would leave the process running with no window.
    platform::Guarded([&] {
        QWidget::closeEvent(event);
        if (event->isAccepted()) emit Closed();
    });
}
