/*
 * Checks the argument count before reading args[1]; a passed "-1" looks like no icon.
 */
#include "app/spool/icon_number.h"

#include "platform/core/whole_number.h"

std::int32_t IconNumberOf(const std::vector<std::string>& args) {
    constexpr std::int32_t NoIcon = -1;
    std::int32_t value = 0;
    if (args.size() < 2 || !platform::ParseWholeNumber(args[1], value)) return NoIcon;
    return value;
}
