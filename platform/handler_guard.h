#pragma once
// Runs an event handler so that no exception reaches the toolkit's event loop: an InOutError ends
// the handler at the failing step and is shown in the error dialog (code, path, reason), and the
// program goes on. Other exceptions are shown the same way with their message.
#include <QString>

#include <functional>
#include <utility>

namespace platform {

// Shows one error text to the user. Tests replace it so that nothing waits for a click.
using ErrorDialog = std::function<void(const QString& text)>;

// An empty function restores the default, a modal message box.
void SetErrorDialog(ErrorDialog dialog);

// Shows the text through the dialog in force.
void ShowErrorText(const QString& text);

namespace detail {
// Calls handler; reports what it throws. Returns false when it did not run to its end.
bool RunGuarded(const std::function<void()>& handler);
} // namespace detail

// Runs handler inside the guard; true when it ran to its end.
template <class Handler> bool Guarded(Handler&& handler) {
    return detail::RunGuarded(std::function<void()>(std::forward<Handler>(handler)));
}

} // namespace platform
