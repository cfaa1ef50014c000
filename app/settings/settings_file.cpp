#include "app/settings/settings_file.h"

void ReadSettings(TForm1&) {
    // The settings file is not read yet: the window keeps its creation values.
}
