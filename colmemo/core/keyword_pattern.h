#pragma once
// Turns keyword lines into the pattern and palette that the keyword scan reads. Never fails.
#include "colmemo/core/color_rule.h"

#include <array>
#include <string>
#include <vector>

// Pattern: "*", then per keyword the keyword, "*+", the character whose code is its palette index
// (1 to 41) and "*". Palette: the distinct key colors in order of first use; once all 41 entries
// are taken, a keyword with a new color takes the index of the keyword before it. Without KeyCase
// keywords are turned to upper case. Lines with a blank keyword, and refused keywords (longer
// than KeywordMaxLength or holding "*"), are skipped.
void BuildKeyPattern(const std::vector<std::string>& Lines, bool KeyCase, TColor DefKeyColor,
                     std::string& Pattern, std::array<TColor, KeyPaletteSize>& Palette);
