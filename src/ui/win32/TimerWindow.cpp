#include "TimerWindow.h"

namespace ui::win32 {

namespace {

constexpr wchar_t TimerClassName[] = L"TQuorvelTimer";
constexpr UINT_PTR TimerId = 1;

bool RegisterTimerClass(WNDPROC procedure) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, TimerClassName, &existing))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = TimerClassName;
    return RegisterClassExW(&windowClass) != 0;
}

} // namespace

TimerWindow::TimerWindow(std::function<void()> onTick) : FOnTick(std::move(onTick)) {}

TimerWindow::~TimerWindow() {
    if (!FHandle)
        return;
    KillTimer(FHandle, TimerId);
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
}

std::unique_ptr<TimerWindow> TimerWindow::Create(unsigned intervalMs,
                                                 std::function<void()> onTick) {
    if (!RegisterTimerClass(WindowProc))
        return nullptr;
    std::unique_ptr<TimerWindow> timer(new TimerWindow(std::move(onTick)));
    timer->FHandle = CreateWindowExW(0, TimerClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    if (!timer->FHandle)
        return nullptr;
    SetWindowLongPtrW(timer->FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(timer.get()));
    if (!SetTimer(timer->FHandle, TimerId, intervalMs, nullptr))
        return nullptr;
    return timer;
}

LRESULT CALLBACK TimerWindow::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == TimerId) {
        if (auto* timer = reinterpret_cast<TimerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            timer->FOnTick();
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

} // namespace ui::win32
