#include "platform/widgets/handler_guard.h"

#include "platform/core/inout_error.h"
#include "platform/widgets/activate_on_click.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

#include <exception>

namespace platform {

namespace {

ErrorDialog& dialogInForce() {
    static ErrorDialog dialog;
    return dialog;
}

QPointer<QWidget>& dialogOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

QPointer<QMessageBox>& openDialog() {
    static QPointer<QMessageBox> dialog;
    return dialog;
}

bool showMessageBox(const QString& text) {
    if (openDialog()) return false;
    QWidget* owner = dialogOwner();
    auto* box =
        new QMessageBox(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Errors come with mail: like the window, the dialog shows without taking the keyboard.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    ActivateOnClick(*box);
    // A window manager keeps a dialog of a stay-on-top window in its layer only when asked.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    openDialog() = box;
    // Shown from the loop, so that a dialog raised while the owner is built comes above it.
    QMetaObject::invokeMethod(box, &QWidget::show, Qt::QueuedConnection);
    return true;
}

// Paths and reasons are the system's 8-bit texts; both come in its own code page.
QString describe(const InOutError& error) {
    return QStringLiteral("I/O error %1\n\nFile: %2\n\n%3")
        .arg(error.code())
        .arg(QFile::decodeName(QByteArray::fromStdString(error.path())),
             QString::fromLocal8Bit(QByteArray::fromStdString(error.reason())));
}

} // namespace

void SetErrorDialog(ErrorDialog dialog) {
    dialogInForce() = std::move(dialog);
}

void SetErrorDialogOwner(QWidget* owner) {
    dialogOwner() = owner;
}

bool ShowErrorText(const QString& text) {
    if (!dialogInForce()) return showMessageBox(text);
    dialogInForce()(text);
    return true;
}

namespace detail {

std::optional<QString> RunCatching(const std::function<void()>& handler) {
    try {
        handler();
        return std::nullopt;
    } catch (const InOutError& error) {
        return describe(error);
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

} // namespace detail

bool RepeatingGuard::run(const std::function<void()>& handler) {
    const auto error = detail::RunCatching(handler);
    if (!error) {
        shown_.reset();
        return true;
    }
    if (error != shown_ && ShowErrorText(*error)) shown_ = error;
    return false;
}

} // namespace platform
