#pragma once
// News for screen readers from a window that never takes the keyboard: an object of the
// notification role that shows anew with the news as its name. Screen readers speak such an
// object when it shows, whichever window has the focus; a name change of a label they leave
// unspoken unless it has the focus. It paints nothing and takes no input.
#include <QWidget>

namespace platform {

class Announcement : public QWidget {
    Q_OBJECT
  public:
    explicit Announcement(QWidget* parent);

    void announce(const QString& news);
};

} // namespace platform
