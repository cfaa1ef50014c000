#pragma once
// A watch on one file of a folder, for a window that should act as soon as another process
// changes that file. Never fails: where the system offers no watch, it simply never calls back,
// so the caller keeps its own periodic check.
#include "platform/core/descriptor.h"

#include <QObject>

#include <functional>
#include <string>

namespace platform {

class FileChangeWatch : public QObject {
    Q_OBJECT
  public:
    // Calls changed from the event loop each time the file name in folder has been written and
    // closed, or created or renamed into place; changes of other files of the folder are ignored.
    FileChangeWatch(const std::string& folder, std::string name, std::function<void()> changed,
                    QObject* parent);
    ~FileChangeWatch() override;

    // While disabled, changes pass without a call.
    void setEnabled(bool enabled) { enabled_ = enabled; }

  private:
    void readEvents();

    bool enabled_ = true;
    std::string name_;
    std::function<void()> changed_;
    Descriptor fd_;
};

} // namespace platform
