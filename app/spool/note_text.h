#pragma once
// The text of the note pane. Never fails.
#include <cstdint>
#include <string>
#include <string_view>

// noteTemplate with its first "%s" replaced by number in decimal; later ones stay as they are.
// Without a "%s" it is noteTemplate unchanged.
std::string NoteText(std::string_view noteTemplate, std::int32_t number);
