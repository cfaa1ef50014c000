#include "platform/widgets/tcolor_qt.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

// The platform's system color indexes, by the palette role that plays the same part here.
QPalette::ColorRole roleOf(int index) {
    switch (index) {
    case 0:
        return QPalette::Mid; // scroll bar
    case 1:
        return QPalette::Dark; // desktop
    case 2:
        return QPalette::Highlight; // active caption
    case 3:
        return QPalette::Mid; // inactive caption
    case 4:
        return QPalette::Window; // menu
    case 5:
        return QPalette::Base; // window
    case 6:
        return QPalette::Shadow; // window frame
    case 7:
        return QPalette::WindowText; // menu text
    case 8:
        return QPalette::Text; // window text
    case 9:
        return QPalette::HighlightedText; // caption text
    case 10:
    case 11:
        return QPalette::Button; // active and inactive border
    case 12:
        return QPalette::Dark; // application workspace
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Dark; // button shadow
    case 17:
        return QPalette::PlaceholderText; // gray text
    case 18:
        return QPalette::ButtonText;
    case 19:
        return QPalette::WindowText; // inactive caption text
    case 20:
        return QPalette::Light; // button highlight
    case 21:
        return QPalette::Shadow; // 3D dark shadow
    case 22:
        return QPalette::Midlight; // 3D light
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 26:
        return QPalette::Link; // hot light
    case 27:
        return QPalette::Highlight; // gradient active caption
    case 28:
        return QPalette::Mid; // gradient inactive caption
    case 29:
        return QPalette::Highlight; // menu highlight
    case 30:
        return QPalette::Window; // menu bar
    default:
        return QPalette::NoRole;
    }
}

} // namespace

QColor ToQColor(TColor color) {
    if (!IsSystemColor(color)) return QColor(RedOf(color), GreenOf(color), BlueOf(color));
    const QPalette::ColorRole role = roleOf(SystemColorIndex(color));
    if (role == QPalette::NoRole) return QColor(Qt::black);
    return QGuiApplication::palette().color(QPalette::Active, role);
}

TColor FromQColor(const QColor& color) {
    return RgbColor(color.red(), color.green(), color.blue());
}

} // namespace platform
