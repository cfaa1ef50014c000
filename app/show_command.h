#pragma once
// "plovix --show" and "plovix --show-waiting": this process becomes the display instance without
// handing a message over, and its window lists what the spool holds from its first poll on, as a
// delivery's display instance does. With a display instance running, nothing happens.
#include "app/command_line.h"

#include <string>

// command is Command::Show (a window even for an empty spool, activated as the user asked for
// it) or Command::ShowWaiting (a window only when messages wait, never taking the keyboard).
// Returns the exit status: 0 when a window is open or none was due, 1 when it could not be shown.
int ShowDisplayInstance(const std::string& folder, Command command);
