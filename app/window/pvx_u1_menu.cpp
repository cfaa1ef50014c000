/*
 * Builds the window's context menu and routes its clicks to the command methods. Each command item
 * is made with an English caption, which the language file's texts later replace, and then bound
 * through one shared handler. That handler first undoes the toolkit's own toggle of a check mark,
 * so that the command alone decides the new state. The items must exist before they are bound,
 * since binding uses the pointers stored in the form.
 */
#include "app/window/pvx_u1.h"

#include "platform/widgets/handler_guard.h"

#include <QMenu>

namespace {

QAction* addItem(QMenu& menu, const char* name, const char* caption) {
    QAction* item = menu.addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// Starts checked, so the stacking and the panes count as switched on until a command or other code
// changes the mark.
QAction* addCheckItem(QMenu& menu, const char* name, const char* caption) {
    QAction* item = addItem(menu, name, caption);
    item->setCheckable(true);
    item->setChecked(true);
    return item;
}

QAction* addSeparator(QMenu& menu, const char* name) {
    QAction* item = menu.addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

using Command = void (TForm1::*)(QObject* Sender);

void bind(TForm1& form, QAction* item, Command command) {
    QObject::connect(item, &QAction::triggered, &form, [&form, item, command](bool checked) {
        // The toolkit inverts a check mark before it reports the click; the command does that
        // itself.
        if (item->isCheckable()) {
            // Example: Note1 is checked and clicked, so checked arrives as false; the mark goes
            // back to true here and Note1Click then clears it. Without this step the two
            // inversions would cancel out. The blocker keeps the passing state from reaching
            // listeners.
            const QSignalBlocker quiet(item);
            item->setChecked(!checked);
        }
        platform::Guarded([&] { (form.*command)(item); });
    });
}

} // namespace

void TForm1::createPopupMenu() {
    // A menu is a window of its own; without a parent it keeps the desktop's font and colors
    // instead of taking the window's.
    PopupMenu1 = new QMenu();
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu& menu = *PopupMenu1;
    AlwaysOnTop1 = addCheckItem(menu, "AlwaysOnTop1", "Al&ways on top");
    N4 = addSeparator(menu, "N4");
    Note1 = addCheckItem(menu, "Note1", "Not&e");
    List1 = addCheckItem(menu, "List1", "Li&st");
    Message1 = addCheckItem(menu, "Message1", "&Message");
    N3 = addSeparator(menu, "N3");
    SetNoteBkgColor1 = addItem(menu, "SetNoteBkgColor1", "Set note &background color...");
    SetListBkgColor1 = addItem(menu, "SetListBkgColor1", "Set &list background color...");
    SetTextBkgColor1 = addItem(menu, "SetTextBkgColor1", "Set &text background color...");
    N1 = addSeparator(menu, "N1");
    SetNoteFont1 = addItem(menu, "SetNoteFont1", "Set note &font...");
    SetListFont1 = addItem(menu, "SetListFont1", "Set list f&ont...");
    SetTextFont1 = addItem(menu, "SetTextFont1", "Set text fo&nt...");
    SetQuotesColor1 = addItem(menu, "SetQuotesColor1", "Set &quotes color...");
    N2 = addSeparator(menu, "N2");
    // Left without entries and without a binding: the first showing fills it from the language
    // file, and each entry connects its own click.
    Language1 = menu.addMenu(QStringLiteral("L&anguage"));
    Language1->setObjectName(QStringLiteral("Language1"));

    bind(*this, AlwaysOnTop1, &TForm1::AlwaysOnTop1Click);
    bind(*this, Note1, &TForm1::Note1Click);
    bind(*this, List1, &TForm1::List1Click);
    bind(*this, Message1, &TForm1::Message1Click);
    bind(*this, SetNoteBkgColor1, &TForm1::SetNoteBkgColor1Click);
    bind(*this, SetListBkgColor1, &TForm1::SetListBkgColor1Click);
    bind(*this, SetTextBkgColor1, &TForm1::SetTextBkgColor1Click);
    bind(*this, SetNoteFont1, &TForm1::SetNoteFont1Click);
    bind(*this, SetListFont1, &TForm1::SetListFont1Click);
    bind(*this, SetTextFont1, &TForm1::SetTextFont1Click);
    bind(*this, SetQuotesColor1, &TForm1::SetQuotesColor1Click);
}
