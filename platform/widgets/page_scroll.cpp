#include "platform/widgets/page_scroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace platform {

bool ScrollPageUp(QAbstractScrollArea& area) {
    QScrollBar& bar = *area.verticalScrollBar();
    const int before = bar.value();
    // A view too small for one line still moves by a line, as the edit control does.
    bar.setValue(before - std::max(1, bar.pageStep()));
    return bar.value() != before;
}

void ScrollToTop(QAbstractScrollArea& area) {
    while (ScrollPageUp(area)) {
    }
}

} // namespace platform
