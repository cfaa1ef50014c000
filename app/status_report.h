#pragma once
// "plovix --status": the program folder, how many messages wait, whether a display instance runs,
// and whether the display of this environment can be reached, one line each. Run from a mail
// filter's environment, it tells whether that filter's runs can bring a window.
#include <string>

// Prints the report on standard output; the status is 0 (a part that cannot be found out says so
// on its line). The display's line comes from the window program, which alone may open a
// display: this process becomes it for that last line.
int ReportStatus(const std::string& folder);
