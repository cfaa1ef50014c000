#pragma once
// The edit control's page-up scroll request: one page up by the vertical scroll bar, as a user's
// click above its handle gives.
class QAbstractScrollArea;

namespace platform {

// True when the request moved the view; false at the top.
bool ScrollPageUp(QAbstractScrollArea& area);

// Page-up requests until one does not move.
void ScrollToTop(QAbstractScrollArea& area);

} // namespace platform
