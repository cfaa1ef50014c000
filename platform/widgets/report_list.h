#pragma once
// A list in report style: a header row of resizable columns and one row per item, one selected
// at a time, with an optional state image in front of the first column. The user chooses a row
// with the mouse or the keyboard alike.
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

    // Typing finds a row by its first column, wherever the current row was clicked.
    void keyboardSearch(const QString& search) override;

  signals:
    // The user chose a row: a click on a row; a key that moved the selection to another row (the
    // arrows, Home, End, the page keys, a typed letter); Return or Space on the selected row; a
    // press that selected a row and ended off it. A choice that leaves no row selected is none.
    void rowChosen();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const QTreeWidgetItem* selectedRow() const;

    const ImageList& stateImages_;
    // The selected row when the mouse button went down.
    const QTreeWidgetItem* selectedAtPress_ = nullptr;
    // The one transparent icon of every row without a state image, made at its first use.
    QIcon blankIcon_;
};

} // namespace platform
