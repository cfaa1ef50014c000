#pragma once
// The names of the lock files in the program folder, each a named mutex.

// The spool lock: held while a process touches any spool file.
#define PLOVIX_SPOOL_LOCK "KestrovaPlovixWrite"
// The display instance's mutex; its holder writes its process id into the file.
#define PLOVIX_INSTANCE_MUTEX "KestrovaPlovix"
// Held by the one window that shows a failed hand-off's error.
#define PLOVIX_ERROR_LOCK "KestrovaPlovixError"
