#include "platform/widgets/scrolling_menu.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace platform {

namespace {

// The application's style in everything but the menu's scrolling.
class ScrollingMenuStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_Scrollable) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style for all such menus; it goes with the application.
QStyle* scrollingStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollingMenuStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void MakeMenuScroll(QMenu& menu) {
    menu.setStyle(scrollingStyle());
}

} // namespace platform
