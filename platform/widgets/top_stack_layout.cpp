/*
 * Panes are kept in the order of adding, each with a flag that tells fill panes from top panes. A
 * top pane's current widget height is the input to every calculation here and is never changed, so
 * whoever wants another height resizes the widget and calls relayout(). Hidden panes count as
 * empty items and are skipped both in the sums and in the placing.
 */
#include "platform/widgets/top_stack_layout.h"

#include <QWidget>

#include <algorithm>

namespace platform {

TopStackLayout::TopStackLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The window's size is the user's and the settings', never the panes'.
    setSizeConstraint(QLayout::SetNoConstraint);
}

TopStackLayout::~TopStackLayout() {
    // The layout owns the items but not their widgets, which belong to the parent widget.
    for (const Entry& entry : entries_)
        delete entry.item;
}

void TopStackLayout::addTopPane(QWidget* pane) {
    addChildWidget(pane);
    entries_.push_back({new QWidgetItem(pane), false});
    invalidate();
}

void TopStackLayout::addFillPane(QWidget* pane) {
    addChildWidget(pane);
    entries_.push_back({new QWidgetItem(pane), true});
    invalidate();
}

void TopStackLayout::addItem(QLayoutItem* item) {
    // An item that comes in this way is stacked as a top pane. Unless it is empty it must hold a
    // widget, since its height is read through widget().
    entries_.push_back({item, false});
    invalidate();
}

QLayoutItem* TopStackLayout::itemAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return entries_[static_cast<size_t>(index)].item;
}

QLayoutItem* TopStackLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    // The caller owns the item from here on; the destructor no longer sees it.
    QLayoutItem* item = entries_[static_cast<size_t>(index)].item;
    entries_.erase(entries_.begin() + index);
    invalidate();
    return item;
}

int TopStackLayout::count() const {
    return static_cast<int>(entries_.size());
}

QSize TopStackLayout::sizeHint() const {
    int height = 0;
    for (const Entry& entry : entries_)
        if (!entry.fill && !entry.item->isEmpty()) height += entry.item->widget()->height();
    return {0, height};
}

QSize TopStackLayout::minimumSize() const {
    return {0, 0};
}

int TopStackLayout::bottomOfTopPanes(const QRect& rect) const {
    int y = rect.top();
    for (const Entry& entry : entries_)
        if (!entry.fill && !entry.item->isEmpty()) y += entry.item->widget()->height();
    return y;
}

int TopStackLayout::roomBelow() const {
    const QRect area = parentWidget() ? parentWidget()->rect() : geometry();
    // QRect::bottom() is the last row inside, hence the + 1: in an area 300 high from 0, bottom()
    // is 299, and top panes of 200 leave 299 + 1 - 200 = 100.
    return std::max(0, area.bottom() + 1 - bottomOfTopPanes(area));
}

void TopStackLayout::relayout() {
    // activate() does nothing on a layout that still counts as up to date.
    invalidate();
    activate();
}

void TopStackLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    int y = rect.top();
    for (const Entry& entry : entries_) {
        if (entry.fill || entry.item->isEmpty()) continue;
        QWidget* pane = entry.item->widget();
        pane->setGeometry(rect.left(), y, rect.width(), pane->height());
        y += pane->height();
    }
    // Top panes taller than the area together leave a height of 0, not a negative one.
    const QRect rest(rect.left(), y, rect.width(), std::max(0, rect.bottom() + 1 - y));
    for (const Entry& entry : entries_)
        if (entry.fill && !entry.item->isEmpty()) entry.item->widget()->setGeometry(rest);
}

} // namespace platform
