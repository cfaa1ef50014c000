/*
 * Checks that the pump handles queued Qt events and returns both with and without one pending.
 */
#include "platform/widgets/toolkit_messages.h"

#include "platform/core/process_messages.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ToolkitMessagesTest, HandlesWhatIsPendingAndReturnsWhenNothingComes) {
    platform::SetMessagePump(platform::HandleToolkitMessages);
    int handled = 0;
    // A queued call runs only when events are handled, so the count shows that the pump did it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ++handled; }, Qt::QueuedConnection);
    platform::ProcessMessages();
    EXPECT_EQ(handled, 1);
    // Nothing is pending now: the call must come back by itself.
    platform::ProcessMessages();
    EXPECT_EQ(handled, 1);
    platform::SetMessagePump(nullptr);
}

TEST(ToolkitMessagesTest, WaitEndsWithAMessageThatComesDuringIt) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // A wait that missed the timer would hang here rather than fail.
    while (!fired)
        platform::HandleToolkitMessages();
    EXPECT_TRUE(fired);
}

} // namespace
