#pragma once
// The one way the system replaces a file that others read (the spool's files, "Plovix.cfg",
// "Plovix.lng"): a temporary file by one naming rule, locked by its writer, put in place by an
// atomic rename, so that readers and a writer killed at any instant find the old file or the whole
// new one. Failures raise InOutError naming the file to be replaced.
#include "platform/core/descriptor.h"

#include <string>
#include <string_view>

namespace platform {

// Whether the new content must reach the disk before it takes the old file's place.
enum class Durability {
    // The system writes it out on its usual schedule: a crash of the machine may leave the old
    // file or an empty one. Cheap: for the spool, which a hand-off writes for every message.
    Scheduled,
    // Synced before the rename: for files that hold the user's own choices.
    SyncedBeforeRename,
};

// The temporary file's path of a writer of path: in folder (the path's own folder when empty),
// named after the file, ".tmp" and the writer's process id.
std::string TemporaryPathOf(const std::string& path, long processId, const std::string& folder = {});

// True for a name that TemporaryPathOf gives: a file name, ".tmp" and a process id.
bool IsTemporaryFileName(std::string_view name);

// Deletes a temporary file whose writer is gone (killed midway): its lock is free. A writer holds
// the lock from the file's creation to its rename, so this may run at any time. True when it was
// deleted. Never fails: a file it cannot examine stays.
bool RemoveAbandonedTemporaryFile(const std::string& path);

class ReplacementFile {
  public:
    // Makes the temporary file for path (mode 0600, locked) in temporaryFolder, or beside path.
    explicit ReplacementFile(std::string path, const std::string& temporaryFolder = {});
    // Deletes the temporary file unless it was put in place.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // The temporary file, open for writing.
    int descriptor() const { return file_.get(); }
    const std::string& temporaryPath() const { return temporaryPath_; }

    // Closes the temporary file and renames it over target. A file in the way that this user may
    // not write, or that is no regular file, raises the error with its path and stays.
    void replace(const std::string& target, Durability durability);

  private:
    std::string path_;
    std::string temporaryPath_;
    Descriptor file_;
};

} // namespace platform
