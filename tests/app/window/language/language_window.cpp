/*
 * Reads a form's captions, note and language entries back from its Qt widgets as plain strings, so
 * that a test or probe can compare or print them. It changes nothing on the form. Texts come back
 * as the toolkit holds them, with the "&" of a shortcut letter still inside.
 */
#include "tests/app/window/language/language_window.h"

#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"

#include <QAction>
#include <QMenu>

std::vector<std::string> Captions(const TForm1& form) {
    std::vector<std::string> captions;
    for (int column = 0; column < 3; ++column)
        captions.push_back(form.ListView1->headerItem()->text(column).toStdString());
    // The submenu's caption belongs to its menuAction().
    for (const QAction* item :
         {form.SetNoteBkgColor1, form.SetListBkgColor1, form.SetTextBkgColor1, form.SetNoteFont1,
          form.SetListFont1, form.SetTextFont1, form.SetQuotesColor1, form.Language1->menuAction(),
          form.AlwaysOnTop1, form.Note1, form.List1, form.Message1})
        captions.push_back(item->text().toStdString());
    return captions;
}

std::string Note(const TForm1& form) {
    return form.Panel1->text().toStdString();
}

std::vector<std::pair<std::string, bool>> LanguageMenu(const TForm1& form) {
    std::vector<std::pair<std::string, bool>> entries;
    for (const QAction* entry : form.Language1->actions())
        entries.emplace_back(entry->text().toStdString(), entry->isChecked());
    return entries;
}
