// A program that adds a custom color in the toolkit's color picker, as a user does with its
// "Add to Custom Colors" button, and ends: "kept FOLDER" keeps the toolkit's settings in FOLDER
// first, "default" leaves them where the toolkit puts them.
#include "platform/widgets/toolkit_settings.h"

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "kept") platform::KeepToolkitSettingsIn(argv[2]);
    QApplication application(argc, argv);
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(QColor(1, 2, 3));
    dialog.show();
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (!button->text().contains(QStringLiteral("Custom"))) continue;
        button->click();
        return 0;
    }
    std::fputs("no Add to Custom Colors button\n", stderr);
    return 1;
}
