#pragma once
// A list in report style: a header row of resizable columns and one row per item, one selected
// at a time, with an optional state image in front of the first column.
#include <QTreeWidget>

namespace platform {

class ImageList;

class ReportList : public QTreeWidget {
    Q_OBJECT
  public:
    ReportList(QWidget* parent, const ImageList& stateImages);

    void addColumn(const QString& caption, int width);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    void setColumnCaption(int column, const QString& caption);

    // stateImage k shows image k of the state images, counted from 1; any other number shows
    // none, with the room of one left free so that the texts stay in line.
    QTreeWidgetItem* addRow(const QStringList& cells, int stateImage);

  private:
    const ImageList& stateImages_;
    // The one transparent icon of every row without a state image, made at its first use.
    QIcon blankIcon_;
};

} // namespace platform
