/*
 * A press records the pane's height, the pointer's position and the largest height allowed; moves
 * then shift only the line, and the release resizes the pane and has the stack place everything
 * anew. The bar itself stays put until that relayout. Positions are taken in the parent's
 * coordinates, the same ones that place the panes and the line.
 */
#include "platform/widgets/splitter.h"

#include "platform/widgets/handler_guard.h"
#include "platform/widgets/top_stack_layout.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace platform {

Splitter::Splitter(QWidget* parent, TopStackLayout& stack, QWidget& paneAbove)
    : QWidget(parent), stack_(stack), paneAbove_(paneAbove), line_(new QWidget(parent)) {
    resize(width(), Thickness);
    setCursor(Qt::SplitVCursor);
    line_->setAutoFillBackground(true);
    line_->setPalette(QPalette(Qt::black));
    // The line lies over the bar during a drag and must not take its mouse events.
    line_->setAttribute(Qt::WA_TransparentForMouseEvents);
    line_->hide();
}

void Splitter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), false, 1, &palette().brush(QPalette::Button));
}

int Splitter::pointerY(const QMouseEvent& event) const {
    return mapToParent(event.position().toPoint()).y();
}

int Splitter::heightFor(int parentY) const {
    // With a start height of 100, a press at 102 and the pointer at 152, the result is 150. If 60
    // was free below, maxHeight_ is 100 + 60 - 30 = 130 and the result stops there. The maximum is
    // never under minSize(), as std::clamp requires.
    return std::clamp(startHeight_ + parentY - pressY_, minSize(), maxHeight_);
}

void Splitter::mousePressEvent(QMouseEvent* event) {
    Guarded([&] {
        if (event->button() != Qt::LeftButton || paneAbove_.isHidden()) return;
        dragging_ = true;
        pressY_ = pointerY(*event);
        startHeight_ = paneAbove_.height();
        // What the stack leaves free below may shrink to minSize(), never below.
        maxHeight_ = std::max(minSize(), startHeight_ + stack_.roomBelow() - minSize());
        line_->setGeometry(0, y(), parentWidget()->width(), Thickness);
        line_->raise();
        line_->show();
    });
}

void Splitter::mouseMoveEvent(QMouseEvent* event) {
    Guarded([&] {
        if (!dragging_) return;
        line_->move(0, paneAbove_.y() + heightFor(pointerY(*event)));
    });
}

void Splitter::mouseReleaseEvent(QMouseEvent* event) {
    Guarded([&] {
        if (!dragging_ || event->button() != Qt::LeftButton) return;
        dragging_ = false;
        line_->hide();
        // The stack reads each pane's height from its widget, so the resize has to come before the
        // relayout.
        paneAbove_.resize(paneAbove_.width(), heightFor(pointerY(*event)));
        stack_.relayout();
    });
}

} // namespace platform
