#pragma once
// The icon number a caller passes as the second argument. Never fails: anything else gives -1.
#include <cstdint>
#include <string>
#include <vector>

// args are the arguments after the program's name. The second one must be a whole number as a
// whole (leading spaces, "+" or "-", "$" and hexadecimal digits accepted); -1 when it is missing,
// empty, has trailing characters or overflows 32 bits.
std::int32_t IconNumberOf(const std::vector<std::string>& args);
