#include "tests/platform/file_size_limit.h"

BigFilesAllowed::BigFilesAllowed() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Up to the hard limit, which the test command leaves as it is.
    rlimit raised = saved_;
    raised.rlim_cur = saved_.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &raised);
}

BigFilesAllowed::~BigFilesAllowed() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
}
