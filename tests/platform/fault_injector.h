#pragma once
// A small fault injector for the file calls of the system: it stands in front of the C library's
// open, read, write, close, rename, unlink, stat and the like, counts each kind of call that
// touches a file under one folder (by name, or by a descriptor opened there, or standard input),
// and makes the k-th call of one kind fail with an errno. A failed close has let go of its
// descriptor, as on Linux; every other failed call did nothing.
//
// Two ways in: linked into a test program, which arms it with ArmFault (the window's handlers run
// in-process); or as a preloaded library (LD_PRELOAD) that a process test points at a program with
// the variables below. The dynamic loader's own calls happen before either can see them.
#include <map>
#include <string>

namespace fault {

// The kinds of call that the injector knows, by the C library's function name.
const char* const* CallNames();

// Environment of a preloaded run: the folder whose calls count, the call kind, errno and index
// to fail (omit them for a clean run), and a file that gets one line "name count" per kind at
// the end of the process, and "injected" when the fault was made.
constexpr const char* ScopeVariable = "PVX_FAULT_SCOPE";
constexpr const char* CallVariable = "PVX_FAULT_CALL";
constexpr const char* ErrnoVariable = "PVX_FAULT_ERRNO";
constexpr const char* IndexVariable = "PVX_FAULT_INDEX";
constexpr const char* ReportVariable = "PVX_FAULT_REPORT";

// In-process: counts from now on the calls under scope, failing the index-th call of the kind
// call with err (index 0: none fails).
void ArmFault(const std::string& scope, const std::string& call, int err, int index);
// Stops counting and failing.
void Disarm();
// The calls of each kind counted since ArmFault.
std::map<std::string, int> CallCounts();
// True when the armed fault was made.
bool Injected();

} // namespace fault
