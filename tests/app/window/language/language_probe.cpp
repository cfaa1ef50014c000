// Shows the window of a run without arguments in the program folder given as its argument, as
// whoever runs it, and prints what the language file left: each error shown ("error" and the
// text on one line), the captions, the entries of the language submenu and the note. With "pick"
// after the folder it then picks the languages of the submenu in turn until it is killed, each
// pick rewriting the language file, and says "picking" once it has begun.
#include "tests/app/window/language/language_window.h"

#include "platform/widgets/handler_guard.h"
#include "tests/app/window/window_state.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <cstdio>
#include <string>

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const bool pick = argc == 3 && std::string(argv[2]) == "pick";
    if (argc != 2 && !pick) {
        std::fprintf(stderr, "usage: %s PROGRAM-FOLDER [pick]\n", argv[0]);
        return 64;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetErrorDialog([](const QString& text) {
        say("error " + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString());
    });
    TForm1 form(RunWithoutArgumentsIn(argv[1]));
    form.show();
    // The first showing's handler runs once the window is up.
    QCoreApplication::processEvents();
    say("shown " + std::to_string(form.isVisible()));
    for (const std::string& caption : Captions(form))
        say("caption " + caption);
    for (const auto& [name, checked] : LanguageMenu(form))
        say("entry " + name);
    say("note " + Note(form));
    if (!pick) return 0;
    say("picking");
    for (;;)
        for (QAction* entry : form.Language1->actions())
            entry->trigger();
}
