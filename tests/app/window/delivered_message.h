#pragma once
// A message put into a test's spool as a delivering run would: the message file, then the counter.
#include "app/spool/spool_files.h"
#include "tests/platform/temp_folder.h"

#include <cstdint>
#include <string>

inline void DeliverMessage(const TempFolder& folder, std::int32_t number, const std::string& message) {
    const std::string source = folder.file("incoming.eml");
    WriteBytes(source, message);
    SpoolMessage(source, 0, MessageFilePath(folder.path(), number));
    WriteCounter(folder.path(), number);
}
