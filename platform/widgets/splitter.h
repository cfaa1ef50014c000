#pragma once
// A horizontal bar between two top-stacked panes: dragging it with the left button moves a line
// with the pointer, and on release the pane directly above takes the height up to the line. No
// pane gets lower than minSize(), and at least minSize() stays free below the stacked panes.
// While the pane above is hidden, the bar does not drag.
#include <QWidget>

namespace platform {

class TopStackLayout;

class Splitter : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Thickness = 3;

    // stack holds both the splitter and paneAbove, which comes right before it.
    Splitter(QWidget* parent, TopStackLayout& stack, QWidget& paneAbove);

    int minSize() const { return 30; }
    QWidget& paneAbove() const { return paneAbove_; }
    // True from the press until the release of a drag.
    bool dragging() const { return dragging_; }
    // The line that follows the pointer while dragging.
    const QWidget& dragLine() const { return *line_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The height that the pane above would take for the pointer at parentY.
    int heightFor(int parentY) const;
    int pointerY(const QMouseEvent& event) const;

    TopStackLayout& stack_;
    QWidget& paneAbove_;
    QWidget* line_;
    bool dragging_ = false;
    int pressY_ = 0;
    int startHeight_ = 0;
    int maxHeight_ = 0;
};

} // namespace platform
