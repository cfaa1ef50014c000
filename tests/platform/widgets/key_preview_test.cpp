/*
 * Types into a window that has a KeyPreview and compares what the preview saw with what arrived in
 * the focused line edit. Keys are sent to the native window rather than to the edit, so they pass
 * the preview on their way. The preview gets each character by reference and can stop it by
 * setting it to null.
 */
#include "platform/widgets/key_preview.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Types through the window, as the window system delivers keys.
void typeInto(QWindow* window, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// The callback keeps a pointer to this object, so it must stay where it was constructed.
struct PreviewedWindow {
    PreviewedWindow() : window(std::make_unique<QWidget>()) {
        edit = new QLineEdit(window.get());
        new platform::KeyPreview(*window, [this](QChar& key) {
            // Recorded before the swallowing, so a stopped key still counts as seen: typing axb
            // gives axb here but ab in the edit.
            seen += key;
            if (key == swallow) key = QChar();
        });
        window->show();
        edit->setFocus();
        // Keys can be sent through the window handle once the window is really up.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* edit;
    QString seen;
    QChar swallow = QChar('x');
};

TEST(KeyPreviewTest, SeesEachTypedCharacterOnceBeforeTheFocusedWidget) {
    PreviewedWindow w;
    typeInto(w.window->windowHandle(), "ab");
    EXPECT_EQ(w.seen, QStringLiteral("ab"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("ab")) << "the keys go on to the widget";
}

TEST(KeyPreviewTest, SwallowedKeyNeverReachesTheWidget) {
    PreviewedWindow w;
    typeInto(w.window->windowHandle(), "axb");
    EXPECT_EQ(w.seen, QStringLiteral("axb"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("ab"));
}

TEST(KeyPreviewTest, EscapeIsCharacter27AndKeysWithoutACharacterAreNotSeen) {
    PreviewedWindow w;
    QTest::keyClick(w.window->windowHandle(), Qt::Key_Escape);
    // Left and Shift produce no text, so the preview must add nothing for them after the escape
    // character.
    QTest::keyClick(w.window->windowHandle(), Qt::Key_Left);
    QTest::keyClick(w.window->windowHandle(), Qt::Key_Shift);
    EXPECT_EQ(w.seen, QString(QChar(27)));
}

TEST(KeyPreviewTest, KeysOfAnotherWindowAreNotSeen) {
    PreviewedWindow w;
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.show();
    otherEdit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    typeInto(other.windowHandle(), "q");
    EXPECT_TRUE(w.seen.isEmpty());
    // Shows that the key did arrive in the other window; without this, an empty seen could mean
    // that nothing was typed at all.
    EXPECT_EQ(otherEdit->text(), QStringLiteral("q"));
}

} // namespace
