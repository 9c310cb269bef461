// A periodic timer: a message-only window of its own with a Windows timer, so its ticks arrive
// through whatever message loop runs, a modal dialog's included.
#pragma once

#include "Win32Api.h"

#include <functional>

namespace ui::win32 {

class TimerWindow final : public ITimerPeer {
  public:
    // nullptr when Windows refuses the window or the timer.
    static std::unique_ptr<TimerWindow> Create(unsigned intervalMs, std::function<void()> onTick);
    TimerWindow(const TimerWindow&) = delete;
    TimerWindow& operator=(const TimerWindow&) = delete;
    ~TimerWindow() override;

  private:
    explicit TimerWindow(std::function<void()> onTick);
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    std::function<void()> FOnTick;
    HWND FHandle = nullptr;
};

} // namespace ui::win32
