#pragma once
// How long, in ms, a widget test waits for the window manager or the X server: a wait, not a
// measurement, far above the usual, so that a loaded machine passes too.
constexpr int Patience = 60000;
