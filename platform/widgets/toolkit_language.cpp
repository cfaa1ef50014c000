/*
 * The previous translator is removed and deleted before the new one is looked for. When loading
 * fails, nothing is installed and the pointer stays null, so the next call has nothing to remove.
 */
#include "platform/widgets/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace platform {

void SetToolkitLanguage(const std::string& locale) {
    // One translator for the whole process, replaced with each language.
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    const QLocale language = locale.empty() ? QLocale::system() : QLocale(QString::fromLatin1(locale));
    auto loaded = std::make_unique<QTranslator>();
    // For "de" this finds qtbase_de in the toolkit's translations folder; on failure the
    // unique_ptr frees the translator.
    if (!loaded->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    translator = loaded.release();
    QCoreApplication::installTranslator(translator);
}

} // namespace platform
