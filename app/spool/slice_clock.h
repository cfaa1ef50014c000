#pragma once
// Long work of the spool in slices: between them a window paints and answers pings.
#include <chrono>
#include <functional>
#include <utility>

// Calls betweenSlices from tick() whenever a slice of a few milliseconds has passed since the
// last call (or since its making).
class SliceClock {
  public:
    explicit SliceClock(std::function<void()> betweenSlices) : betweenSlices_(std::move(betweenSlices)) {}
    void tick() {
        if (Clock::now() - sliceStart_ < Slice) return;
        betweenSlices_();
        sliceStart_ = Clock::now();
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto Slice = std::chrono::milliseconds(20);
    std::function<void()> betweenSlices_;
    Clock::time_point sliceStart_ = Clock::now();
};
