/*
 * Runs handlers inside a try block and turns what they throw into text for one process-wide dialog
 * function. RunGuarded catches, describe formats an InOutError, and ShowErrorText picks the
 * replacement dialog or the message box.
 */
#include "platform/handler_guard.h"

#include "platform/inout_error.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <exception>

namespace platform {

namespace {

ErrorDialog& dialogInForce() {
    static ErrorDialog dialog;
    return dialog;
}

void showMessageBox(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

// Paths and reasons are the system's 8-bit texts; both come in its own code page.
QString describe(const InOutError& error) {
    // The path and the reason go in through a single arg call, so a path containing "%3" is shown
    // as it is instead of being filled with the reason.
    return QStringLiteral("I/O error %1\n\nFile: %2\n\n%3")
        .arg(error.code())
        .arg(QFile::decodeName(QByteArray::fromStdString(error.path())),
             QString::fromLocal8Bit(QByteArray::fromStdString(error.reason())));
}

} // namespace

void SetErrorDialog(ErrorDialog dialog) {
    dialogInForce() = std::move(dialog);
}

void ShowErrorText(const QString& text) {
    if (dialogInForce())
        dialogInForce()(text);
    else
        showMessageBox(text);
}

namespace detail {

bool RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const InOutError& error) {
        // The handler's remaining steps are skipped; what it did before the throw stays done.
        ShowErrorText(describe(error));
    } catch (const std::exception& error) {
        ShowErrorText(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace detail

} // namespace platform
