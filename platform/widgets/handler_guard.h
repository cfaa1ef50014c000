#pragma once
// Runs an event handler so that no exception reaches the toolkit's event loop: an InOutError ends
// the handler at the failing step and is shown in the error dialog (code, path, reason), and the
// program goes on. Other exceptions are shown the same way with their message.
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace platform {

// Shows one error text to the user. Tests replace it so that nothing waits for a click.
using ErrorDialog = std::function<void(const QString& text)>;

// An empty function restores the default: a message box that belongs to the owner window, shows
// above it without taking the keyboard, and leaves the loop running; at most one at a time.
void SetErrorDialog(ErrorDialog dialog);

// The window that the default dialog belongs to (the main window); nullptr for none.
void SetErrorDialogOwner(QWidget* owner);

// Shows the text through the dialog in force. False when it was not shown because the default
// dialog is open already.
bool ShowErrorText(const QString& text);

namespace detail {
// Calls handler; gives the text of what it threw, or nullopt when it ran to its end.
std::optional<QString> RunCatching(const std::function<void()>& handler);
} // namespace detail

// Runs handler inside the guard; true when it ran to its end.
template <class Handler> bool Guarded(Handler&& handler) {
    const auto error = detail::RunCatching(std::function<void()>(std::forward<Handler>(handler)));
    if (error) ShowErrorText(*error);
    return !error;
}

// The guard of a handler that runs again and again, like a poll: an error that persists is shown
// once, and again only when its text changes or after a run to the end.
class RepeatingGuard {
  public:
    bool run(const std::function<void()>& handler);

  private:
    std::optional<QString> shown_;
};

} // namespace platform
