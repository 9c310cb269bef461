// A periodic timer: a message-only window of its own with a Windows timer, so its ticks arrive
// through whatever message loop runs, a modal dialog's included.
#pragma once

#include "NativeWindow.h"

#include <functional>

namespace ui::win32 {

class TimerWindow final : public ITimerPeer, public NativeWindow {
  public:
    // nullptr when Windows refuses the window or the timer.
    static std::unique_ptr<TimerWindow> Create(unsigned intervalMs, std::function<void()> onTick);
    ~TimerWindow() override;

  private:
    explicit TimerWindow(std::function<void()> onTick);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    std::function<void()> FOnTick;
};

} // namespace ui::win32
