// The headless backend's time: a clock that stands still until a test moves it on, and the
// timers that fire as it passes their due times, in order, as a message loop would deliver their
// ticks. What it keeps for its timers is the virtual machine's, not the program's heap.
#pragma once

#include "ui/Platform.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui::headless {

class HeadlessClock {
  public:
    HeadlessClock() = default;
    HeadlessClock(const HeadlessClock&) = delete;
    HeadlessClock& operator=(const HeadlessClock&) = delete;

    std::unique_ptr<ITimerPeer> CreateTimer(unsigned intervalMs, std::function<void()> onTick);
    // Moves the clock on by `ms`, firing each timer as often as its interval passes, and calling
    // `afterTick` after each tick (the paints that follow it).
    void Advance(unsigned ms, const std::function<void()>& afterTick);
    unsigned long long Now() const { return FNow; }

  private:
    struct Timer {
        int Id;
        unsigned Interval;
        unsigned long long Due;
        std::function<void()> OnTick;
    };
    class TimerPeer;

    std::vector<Timer> FTimers;
    int FNextTimerId = 1;
    unsigned long long FNow = 0;
};

} // namespace ui::headless
