// The language file's side of the window: a language's texts on the list's columns, the menu and
// the note, the language submenu, and the first showing that applies the recorded language.
#include "app/window/pvx_u1.h"

#include "app/settings/actual_language.h"
#include "app/settings/ini_file.h"
#include "app/settings/language_file.h"
#include "app/settings/language_texts.h"
#include "app/spool/note_text.h"
#include "platform/codepage/system_text.h"
#include "platform/core/busy_wait.h"
#include "platform/core/file_bytes.h"
#include "platform/core/files.h"
#include "platform/widgets/handler_guard.h"
#include "platform/widgets/panel.h"
#include "platform/widgets/report_list.h"
#include "platform/widgets/scrolling_menu.h"
#include "platform/widgets/toolkit_language.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

constexpr int ColumnCount = 3;

// Entries of the language submenu beyond this many go into pages of this many each.
constexpr size_t LanguagePageSize = 1000;

// The targets of the captions after the three columns, in the order of the key table.
std::array<QAction*, CaptionKeys.size() - ColumnCount> menuCaptionTargets(TForm1& form) {
    return {form.SetNoteBkgColor1,
            form.SetListBkgColor1,
            form.SetTextBkgColor1,
            form.SetNoteFont1,
            form.SetListFont1,
            form.SetTextFont1,
            form.SetQuotesColor1,
            form.Language1->menuAction(),
            form.AlwaysOnTop1,
            form.Note1,
            form.List1,
            form.Message1};
}

// Each caption is set as soon as it is read, as the key table orders them.
void setCaptions(TForm1& form, const LanguageTexts& texts) {
    for (int column = 0; column < ColumnCount; ++column)
        form.ListView1->setColumnCaption(column, platform::SystemText(texts.captions[column]));
    const auto targets = menuCaptionTargets(form);
    for (size_t i = 0; i < targets.size(); ++i)
        targets[i]->setText(platform::SystemText(texts.captions[ColumnCount + i]));
}

} // namespace

void TForm1::ApplyLanguage(const std::string& name) {
    const std::string path = LanguageFilePath(Folder());
    if (!platform::FileExists(path)) return;
    // The texts come from the file as written, which differs from the one read only in "Actual".
    const IniFile file = IniFile::FromText(RecordLanguage(path, name));
    const LanguageTexts texts = ReadLanguageTexts(file, name);
    // Every file step first: a step that fails leaves the window's texts as they were.
    platform::WaitWhileFileIsBusy(path, startup_.busyWaitLimit);
    LanguageName = name;
    setCaptions(*this, texts);
    // The pickers and the error dialog follow where the toolkit has the language.
    platform::SetToolkitLanguage(texts.locale);
    NoteTemplate = texts.noteTemplate;
    Panel1->setText(platform::SystemText(NoteText(NoteTemplate, MessageCount)));
}

void TForm1::FormShow(QObject*) {
    const std::string path = LanguageFilePath(Folder());
    if (!platform::FileExists(path)) return;
    const std::string name = RecordedLanguage(IniFile::Read(path));
    LanguageName = name;
    platform::WaitWhileFileIsBusy(path, startup_.busyWaitLimit);
    ApplyLanguage(name);

    languageEntries_ = LanguageEntries(platform::ReadFileBytes(path));
    const size_t count = languageEntries_.size();
    platform::MakeMenuScroll(*Language1);
    if (count <= LanguagePageSize) {
        addLanguageEntries(*Language1, 0, count);
        return;
    }
    // A menu and an action group each look through all their entries for every one added, and
    // every entry made costs a few events: a long list goes into pages of its own, each filled
    // when it first opens, so that the start stays linear in the file and short.
    for (size_t first = 0; first < count; first += LanguagePageSize) {
        const size_t last = std::min(count, first + LanguagePageSize);
        std::string title = languageEntries_[first];
        title.append(" - ").append(languageEntries_[last - 1]);
        QMenu* page = Language1->addMenu(platform::SystemText(title));
        platform::MakeMenuScroll(*page);
        connect(page, &QMenu::aboutToShow, this, [this, page, first, last] {
            platform::Guarded([&] {
                if (page->isEmpty()) addLanguageEntries(*page, first, last);
            });
        });
    }
}

void TForm1::addLanguageEntries(QMenu& menu, size_t first, size_t last) {
    auto* group = new QActionGroup(this);
    languageGroups_.push_back(group);
    for (size_t i = first; i < last; ++i) {
        const std::string& name = languageEntries_[i];
        auto* entry = new QAction(platform::SystemText(name), this);
        entry->setData(QVariant::fromValue<qulonglong>(i));
        entry->setCheckable(true);
        // Checked before it joins the group, so that the entries made before keep their marks. A
        // page filled after a pick marks only the entry picked.
        entry->setChecked(pickedLanguage_ ? i == *pickedLanguage_ : name == LanguageName);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this,
                [this, entry] { platform::Guarded([&] { NyelvClick(entry); }); });
        menu.addAction(entry);
    }
}

void TForm1::NyelvClick(QObject* Sender) {
    auto* entry = qobject_cast<QAction*>(Sender);
    if (!entry) return;
    const size_t index = entry->data().value<qulonglong>();
    pickedLanguage_ = index;
    // Checking this entry clears the mark of the others: of its own page's group at once.
    entry->setChecked(true);
    for (QActionGroup* group : languageGroups_)
        if (group != entry->actionGroup() && group->checkedAction())
            group->checkedAction()->setChecked(false);
    ApplyLanguage(languageEntries_.at(index));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A change of the stacking shows the window anew; only the first showing is FormShow's.
    if (formShown_) return;
    formShown_ = true;
    // Right after the window is up, so that an error dialog of the language file never holds it back.
    QTimer::singleShot(0, this, [this] { platform::Guarded([this] { FormShow(this); }); });
}
