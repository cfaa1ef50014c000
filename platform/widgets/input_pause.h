#pragma once
// Holds back the user's mouse and key input to every window of the process while it lives. A
// handler that waits with window messages handled (the close, holding the spool lock) must not let
// a click start another handler that would wait for that same lock for ever. Painting, timers and
// the window manager's requests go on.
#include <QObject>

namespace platform {

class UserInputPause : public QObject {
    Q_OBJECT
  public:
    UserInputPause();
    ~UserInputPause() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
