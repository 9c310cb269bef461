// Every wait of the end-to-end tests: a condition polled until it holds or a deadline passes.
//
// Under Wine, and more so where Wine's 32-bit side runs emulated, how long a start, a repaint or
// a click takes varies by seconds from run to run. A fixed sleep would be slow when things are
// quick and flaky when they are not, so nothing here sleeps for a set time: a wait asks again
// every few milliseconds and gives up only at its deadline. Deadlines are generous, since
// reaching one means the test fails anyway.
#pragma once

#include <chrono>
#include <thread>

namespace e2e {

using Clock = std::chrono::steady_clock;

// For something that follows an input or a message: a repaint, a window shown or closed.
inline constexpr std::chrono::seconds kDefaultWait{10};
// For a Windows program's start, which includes starting Wine's session when none runs.
inline constexpr std::chrono::seconds kStartWait{60};
inline constexpr std::chrono::milliseconds kPollInterval{10};

class Deadline {
  public:
    explicit Deadline(Clock::duration timeout = kDefaultWait) : FEnd(Clock::now() + timeout) {}
    bool Passed() const { return Clock::now() >= FEnd; }
    Clock::duration Left() const {
        const auto left = FEnd - Clock::now();
        return left > Clock::duration::zero() ? left : Clock::duration::zero();
    }

  private:
    Clock::time_point FEnd;
};

// Calls probe() until its result converts to true or the deadline passes, and returns the last
// result (a bool, an optional, a pointer).
template <class Probe> auto PollUntil(Probe probe, const Deadline& deadline) -> decltype(probe()) {
    for (;;) {
        auto result = probe();
        if (static_cast<bool>(result) || deadline.Passed()) {
            return result;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

} // namespace e2e
