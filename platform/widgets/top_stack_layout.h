#pragma once
// Stacks panes from the top edge down, each at the full width and its own height, in the order in
// which they were added; the fill panes share what is left below them. A hidden pane gives up its
// height and keeps it for when it is shown again.
#include <QLayout>

#include <vector>

namespace platform {

class TopStackLayout : public QLayout {
    Q_OBJECT
  public:
    explicit TopStackLayout(QWidget* parent);
    ~TopStackLayout() override;

    // A pane whose height is its widget's height: set it with QWidget::resize.
    void addTopPane(QWidget* pane);
    // A pane that fills the rest of the area; several fill panes lie over one another.
    void addFillPane(QWidget* pane);

    // The height left below the visible top panes: the fill area's height, 0 when none is left.
    int roomBelow() const;
    // Places the panes now, for a change that the toolkit would otherwise apply later.
    void relayout();

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    struct Entry {
        QLayoutItem* item;
        bool fill;
    };
    int bottomOfTopPanes(const QRect& rect) const;

    std::vector<Entry> entries_;
};

} // namespace platform
