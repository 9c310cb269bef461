/*
 * Simulates timers on a clock that only Advance moves. CreateTimer stores an entry and returns a
 * peer that knows it by id; destroying the peer removes the entry, so the clock must outlive its
 * peers.
 */
#include "HeadlessClock.h"

#include "ui/LeakCounter.h"

#include <algorithm>

namespace ui::headless {

class HeadlessClock::TimerPeer : public ITimerPeer {
  public:
    TimerPeer(HeadlessClock& clock, int id) : FClock(clock), FId(id) {}
    ~TimerPeer() override {
        auto& timers = FClock.FTimers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](const Timer& t) { return t.Id == FId; }),
                     timers.end());
    }

  private:
    HeadlessClock& FClock;
    int FId;
};

std::unique_ptr<ITimerPeer> HeadlessClock::CreateTimer(unsigned intervalMs,
                                                       std::function<void()> onTick) {
    const int id = FNextTimerId++;
    {
        const LeakCounter::Uncounted own;
        FTimers.push_back({id, intervalMs, FNow + intervalMs, std::move(onTick)});
    }
    return std::make_unique<TimerPeer>(*this, id);
}

void HeadlessClock::Advance(unsigned ms, const std::function<void()>& afterTick) {
    const unsigned long long end = FNow + ms;
    for (;;) {
        // The earliest due timer fires next; a tick may stop or start timers.
        auto due = std::min_element(FTimers.begin(), FTimers.end(),
                                    [](const Timer& a, const Timer& b) { return a.Due < b.Due; });
        if (due == FTimers.end() || due->Due > end)
            break;
        FNow = due->Due;
        // Counted from the due time, not from the end of the step: an interval of 100 advanced by
        // 250 fires at 100 and 200, and next at 300.
        due->Due += due->Interval;
        // Copied because the tick may destroy its own timer or add others, which would invalidate
        // `due` and the function being run.
        const std::function<void()> tick = due->OnTick;
        tick();
        afterTick();
    }
    FNow = end;
}

} // namespace ui::headless
