#pragma once
// The hand-off of a delivering run, done before any window exists: the message goes into the
// spool under the spool lock, then the run tries once to become the display instance.
// Never throws: an I/O error ends the hand-off at that step and is returned in handOffError, or,
// once the message is in the spool, in instanceError.
#include "app/spool/startup_state.h"

#include <string>
#include <vector>

// args are the arguments after the program's name, at least one: the message path ("-" for
// standard input, read before the spool lock is taken) and, optionally, the icon number. folder
// is the program folder that holds the spool.
StartupState HandOff(std::vector<std::string> args, const std::string& folder);
