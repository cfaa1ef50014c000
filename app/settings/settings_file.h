#pragma once
// "Plovix.cfg" in the window's program folder and the window's look and geometry.
class TForm1;

// Applies the file to the window; does nothing when there is no file.
void ReadSettings(TForm1& form);
