// A periodic timer whose ticks arrive as messages of the one GUI thread.
#pragma once

#include "Controls.h"
#include "Platform.h"

#include <memory>

namespace ui {

class TTimer : public TComponent {
  public:
    TTimer() = default;
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    void SetOnTimer(TNotifyEvent handler);

  private:
    // The system timer runs while enabled, with an interval and a handler; refusal raises
    // EOutOfResources.
    void UpdateTimer();

    unsigned FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
    std::unique_ptr<ITimerPeer> FPeer;
};

} // namespace ui
