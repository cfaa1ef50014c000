#pragma once
// A pane's height set as the stack of panes lays them out: its width stays the stack's.
#include <QWidget>

inline void SetPaneHeight(QWidget& pane, int height) {
    pane.resize(pane.width(), height);
}
