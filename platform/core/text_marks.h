#pragma once
// The characters that end a line and a text file in the system's text files.

namespace platform {

constexpr char CtrlZ = '\x1a';
constexpr char Cr = '\r';
constexpr char Lf = '\n';

} // namespace platform
