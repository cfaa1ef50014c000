#pragma once
// The user "nobody", whom a test running as root becomes to look at files as another user would.
#include <sys/types.h>

constexpr uid_t Nobody = 65534;
