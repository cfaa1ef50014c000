#pragma once
// "Plovix.cfg" in the window's program folder and the window's look and geometry.
class TForm1;

// Applies the file to the window key by key, each property as soon as its key is read; does
// nothing when there is no file. Never fails: a malformed value gives its key's default.
void ReadSettings(TForm1& form);

// Replaces the file with the window's present look and geometry. Raises platform::InOutError;
// the file that was there before stays whole.
void WriteSettings(TForm1& form);
