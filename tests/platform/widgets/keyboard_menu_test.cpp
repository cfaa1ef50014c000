// Shift+F10 and the Menu key open the window's context menu at the focused widget with its first
// item active; other keys and other windows' keys do not.
#include "platform/widgets/keyboard_menu.h"

#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a three-row list and a context menu tied to it by a KeyboardMenu. The list has the
// focus, so it is the widget at which the menu should open.
struct MenuWindow {
    MenuWindow() : window(std::make_unique<QWidget>()), menu(std::make_unique<QMenu>()) {
        list = new QTreeWidget(window.get());
        (new QVBoxLayout(window.get()))->addWidget(list);
        for (const char* row : {"one", "two", "three"})
            new QTreeWidgetItem(list, {QString::fromLatin1(row)});
        // A separator first, as a menu may start: the first item is the first one that acts.
        menu->addSeparator();
        // Kept so that tests can tell whether this action, and not the separator above it, became
        // the active one.
        first = menu->addAction(QStringLiteral("&First"));
        menu->addAction(QStringLiteral("&Second"));
        new platform::KeyboardMenu(*window, *menu);
        window->resize(300, 300);
        window->show();
        list->setFocus();
        // The last row is made current, so a menu placed at the top of the list or under its first
        // row would fail the position check.
        list->setCurrentItem(list->topLevelItem(2));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Closes a menu that a test left open, while the window and the list still exist.
    ~MenuWindow() { menu->hide(); }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<QMenu> menu;
    QTreeWidget* list;
    QAction* first;
};

TEST(KeyboardMenuTest, ShiftF10AndTheMenuKeyOpenItWithItsFirstItemActive) {
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                         std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(key);
        // A new window for each key, so the menu opened by Shift+F10 cannot make the Menu key
        // pass.
        MenuWindow w;
        QTest::keyClick(w.window->windowHandle(), key, modifiers);
        ASSERT_TRUE(w.menu->isVisible());
        EXPECT_EQ(w.menu->activeAction(), w.first);
        // The row's rectangle is in the viewport's coordinates, hence the mapping through the
        // viewport and not through the list. Just the height on the screen is compared, not the
        // horizontal position.
        const QRect row = w.list->visualItemRect(w.list->topLevelItem(2));
        EXPECT_EQ(w.menu->pos().y(), w.list->viewport()->mapToGlobal(row.bottomLeft()).y())
            << "below the current row";
    }
}

TEST(KeyboardMenuTest, OtherKeysAndOtherWindowsKeysOpenNothing) {
    MenuWindow w;
    QTest::keyClick(w.window->windowHandle(), Qt::Key_F10);
    // One more modifier than the shortcut has: the modifiers must match exactly, not merely
    // include Shift.
    QTest::keyClick(w.window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(w.window->windowHandle(), Qt::Key_Menu, Qt::AltModifier);
    // One check is enough for the three keys, since nothing in between would hide a menu that had
    // opened.
    EXPECT_FALSE(w.menu->isVisible());
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The right shortcut in the wrong window: a KeyboardMenu answers for the window it was given,
    // not for the whole application.
    QTest::keyClick(other.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_FALSE(w.menu->isVisible());
}

} // namespace
