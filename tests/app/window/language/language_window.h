#pragma once
// What the language file leaves on the window, read back from the toolkit: the captions in the
// order of the key table, the note, and the language entries with their check marks.
#include "app/window/pvx_u1.h"

#include <string>
#include <utility>
#include <vector>

// The three column captions, then the twelve menu captions.
std::vector<std::string> Captions(const TForm1& form);
std::string Note(const TForm1& form);
// The entries of the language submenu: caption and check mark.
std::vector<std::pair<std::string, bool>> LanguageMenu(const TForm1& form);
