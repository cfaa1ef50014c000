/*
 * Makes a tree widget behave as a flat table whose rows the user chooses. The key and mouse
 * handlers let the base class act first and then look at the selection, so the signal goes out
 * with the new row already selected. For the mouse, the press notes the earlier selection and the
 * release compares against it.
 */
#include "platform/widgets/report_list.h"

#include "platform/widgets/image_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

// The images are held by reference, so the list must outlive every later call that adds a row.
ReportList::ReportList(QWidget* parent, const ImageList& stateImages)
    : QTreeWidget(parent), stateImages_(stateImages) {
    // A tree widget starts with one column; from zero, the first added column gets index 0.
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(stateImages.width(), stateImages.height()));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

void ReportList::addColumn(const QString& caption, int width) {
    const int column = columnCount();
    // The column must exist before its caption, resize mode and width can be set.
    setColumnCount(column + 1);
    headerItem()->setText(column, caption);
    header()->setSectionResizeMode(column, QHeaderView::Interactive);
    setColumnWidth(column, width);
}

int ReportList::columnWidth(int column) const {
    return header()->sectionSize(column);
}

void ReportList::setColumnWidth(int column, int width) {
    header()->resizeSection(column, width);
}

void ReportList::setColumnCaption(int column, const QString& caption) {
    headerItem()->setText(column, caption);
}

QTreeWidgetItem* ReportList::addRow(const QStringList& cells, int stateImage) {
    // Constructing the item with the tree as parent appends it and gives the tree ownership.
    auto* item = new QTreeWidgetItem(this, cells);
    // State images count from 1, the image list from 0: with 3 images, 1 shows image 0, 3 shows
    // image 2, and 0 or 4 gets the blank icon.
    if (stateImage >= 1 && stateImage <= stateImages_.count()) {
        item->setIcon(0, QIcon(stateImages_.image(stateImage - 1)));
    } else {
        if (blankIcon_.isNull()) {
            QPixmap none(iconSize());
            none.fill(Qt::transparent);
            blankIcon_ = QIcon(none);
        }
        item->setIcon(0, blankIcon_);
    }
    return item;
}

const QTreeWidgetItem* ReportList::selectedRow() const {
    const QList<QTreeWidgetItem*> rows = selectedItems();
    return rows.isEmpty() ? nullptr : rows.front();
}

void ReportList::keyboardSearch(const QString& search) {
    const QModelIndex current = currentIndex();
    // The base search looks in the current index's column, so the current cell moves to column 0
    // first; NoUpdate leaves the selection as it is.
    if (current.isValid() && current.column() != 0)
        selectionModel()->setCurrentIndex(current.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
    QTreeWidget::keyboardSearch(search);
}

void ReportList::keyPressEvent(QKeyEvent* event) {
    // Only compared with the later selection, never dereferenced.
    const QTreeWidgetItem* before = selectedRow();
    QTreeWidget::keyPressEvent(event);
    const QTreeWidgetItem* after = selectedRow();
    if (!after) return;
    const bool opensRow = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                          event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    // A key that leaves the selection where it was, such as Down on the last row, gives no signal
    // unless it is one of the opening keys.
    if (after != before || opensRow) emit rowChosen();
}

void ReportList::mousePressEvent(QMouseEvent* event) {
    // Must be noted before the base class handles the press, which may already move the selection.
    selectedAtPress_ = selectedRow();
    QTreeWidget::mousePressEvent(event);
}

void ReportList::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QTreeWidgetItem* selected = selectedRow();
    if (!selected) return;
    // A click on a row loads it again; a press that moved the selection and ended elsewhere would
    // otherwise leave the message of another row in view.
    if (itemAt(event->position().toPoint()) || selected != selectedAtPress_) emit rowChosen();
}

} // namespace platform
