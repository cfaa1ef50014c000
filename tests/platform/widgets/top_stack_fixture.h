#pragma once
// A host window 300 px high that stacks pane A (50 px), Splitter1, pane B (60 px) and Splitter2 at
// the top, with pane F filling the rest: what the main window does, without its contents.
#include "platform/widgets/splitter.h"
#include "platform/widgets/top_stack_layout.h"

#include <QTest>
#include <QWidget>

#include <memory>

struct TopStackFixture {
    TopStackFixture() : host(std::make_unique<QWidget>()) {
        host->resize(200, 300);
        stack = new platform::TopStackLayout(host.get());
        a = addTop(50);
        splitter1 = new platform::Splitter(host.get(), *stack, *a);
        stack->addTopPane(splitter1);
        b = addTop(60);
        splitter2 = new platform::Splitter(host.get(), *stack, *b);
        stack->addTopPane(splitter2);
        fill = new QWidget(host.get());
        stack->addFillPane(fill);
        host->show();
        stack->relayout();
    }

    QWidget* addTop(int height) {
        auto* pane = new QWidget(host.get());
        pane->resize(pane->width(), height);
        stack->addTopPane(pane);
        return pane;
    }

    // Presses the left button in the middle of the splitter, moves by dy and releases there.
    static void drag(platform::Splitter& splitter, int dy, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint start(splitter.width() / 2, 1);
        QTest::mousePress(&splitter, button, {}, start);
        QTest::mouseMove(&splitter, start + QPoint(0, dy));
        QTest::mouseRelease(&splitter, button, {}, start + QPoint(0, dy));
    }

    std::unique_ptr<QWidget> host;
    platform::TopStackLayout* stack;
    QWidget* a;
    platform::Splitter* splitter1;
    QWidget* b;
    platform::Splitter* splitter2;
    QWidget* fill;
};
