#pragma once
// The display line of "plovix --status", told by the window program: whether the display that a
// window of this environment would use can be reached.

// Prints "display: ..." on standard output; returns 0.
int ReportDisplay();
