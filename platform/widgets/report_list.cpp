#include "platform/widgets/report_list.h"

#include "platform/widgets/image_list.h"

#include <QHeaderView>

namespace platform {

ReportList::ReportList(QWidget* parent, const ImageList& stateImages)
    : QTreeWidget(parent), stateImages_(stateImages) {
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
    auto* item = new QTreeWidgetItem(this, cells);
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

} // namespace platform
