/*
 * Registers a window class, creates a message-only window of it and starts a Windows timer there;
 * WM_TIMER then runs the callback from whichever loop dispatches it, until the destructor stops
 * the timer.
 */
#include "TimerWindow.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kTimerClassName[] = L"TQuorvelTimer";
constexpr UINT_PTR kTimerId = 1;

} // namespace

TimerWindow::TimerWindow(std::function<void()> onTick) : FOnTick(std::move(onTick)) {}

TimerWindow::~TimerWindow() {
    if (Handle())
        KillTimer(Handle(), kTimerId);
}

std::unique_ptr<TimerWindow> TimerWindow::Create(unsigned intervalMs,
                                                 std::function<void()> onTick) {
    if (!RegisterWindowClass(kTimerClassName, 0, nullptr))
        return nullptr;
    std::unique_ptr<TimerWindow> timer(new TimerWindow(std::move(onTick)));
    WindowRequest request(kTimerClassName, 0);
    request.Parent = HWND_MESSAGE;
    // The timer needs the window's handle, so the window comes first. If either fails, the
    // unique_ptr destroys the object, whose destructor copes with a null handle.
    if (!timer->CreateNative(request) || !SetTimer(timer->Handle(), kTimerId, intervalMs, nullptr))
        return nullptr;
    return timer;
}

LRESULT TimerWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == kTimerId) {
        FOnTick();
        return 0;
    }
    return Default(msg, wParam, lParam);
}

} // namespace ui::win32
