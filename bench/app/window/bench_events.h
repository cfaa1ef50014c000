#pragma once
// The window benchmarks' wait: the window's events handled until a condition holds.
#include <chrono>
#include <functional>

// Handles the events of the application until condition holds; gives up the whole benchmark
// (exit 1, naming what it waited for) after bound.
void HandleEventsUntil(const std::function<bool()>& condition, const char* what, std::chrono::seconds bound);
