#pragma once
// The files of the message spool in the program folder: the counter "msgno.txt" and the message
// files email<N>.msg. Read and write them only while holding the spool lock (spool_lock.h).
// Every failing file operation raises platform::InOutError (106 for a counter that is no number).
#include <cstdint>
#include <string>

// folder + "/msgno.txt".
std::string CounterFilePath(const std::string& folder);

// folder + "/email" + n + ".msg".
std::string MessageFilePath(const std::string& folder, std::int32_t n);

// The first whole number of the counter file; 0, touching nothing, when there is none.
std::int32_t ReadCounter(const std::string& folder);

// Replaces the counter file whole with the number and CR LF.
void WriteCounter(const std::string& folder, std::int32_t value);

// Writes the message file target: the icon number as its first line, then every line of the
// source file by the text-file rules, each ending in CR LF. The file appears whole or not at all.
void SpoolMessage(const std::string& source, std::int32_t iconNumber, const std::string& target);

// Handles pending window messages until no other process holds the file open.
void WaitUntilNotBusy(const std::string& path);
