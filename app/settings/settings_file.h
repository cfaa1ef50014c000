#pragma once
// "Plovix.cfg" in the program folder and the window's look and geometry.

// Applies the file to Form1; does nothing when there is no file.
void ReadSettings();
