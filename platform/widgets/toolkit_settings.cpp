#include "platform/widgets/toolkit_settings.h"

#include <QSettings>
#include <QString>

namespace platform {

void KeepToolkitSettingsIn(const std::string& folder) {
    const QString path = QString::fromLocal8Bit(folder.empty() ? "/" : folder.c_str());
    // The user's scope is the only one the toolkit writes; its files land beside the program.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

} // namespace platform
