#include "AppWindow.h"

#include "Utf.h"

namespace ui::win32 {

namespace {

constexpr wchar_t AppClassName[] = L"TApplication";

} // namespace

AppWindow::AppWindow() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = AppClassName;
    RegisterClassExW(&windowClass);
    // A captioned popup of no size, off every screen: visible to the task bar, nowhere on the
    // screen (an X server shows a window of no size as one pixel, which would cover a pixel that
    // the user measures).
    FHandle = CreateWindowExW(0, AppClassName, L"",
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              -32000, -32000, 0, 0, nullptr, nullptr, instance, this);
    if (!FHandle)
        return;
    const HICON icon = LoadIconW(instance, L"MAINICON");
    SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

AppWindow::~AppWindow() {
    if (!FHandle)
        return;
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
}

void AppWindow::SetTitle(const std::string& title) {
    SetWindowTextW(FHandle, Widen(title).c_str());
}

void AppWindow::SetMinimized(bool minimized) {
    ShowWindow(FHandle, minimized ? SW_MINIMIZE : SW_RESTORE);
}

LRESULT CALLBACK AppWindow::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* app = reinterpret_cast<AppWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!app || !app->FHost)
        return DefWindowProcW(window, msg, wParam, lParam);
    app->FHandle = window;
    return app->HandleMessage(msg, wParam, lParam);
}

LRESULT AppWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            FHost->HostMinimize();
            return 0;
        case SC_RESTORE:
            FHost->HostRestore();
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        FHost->HostCloseRequested();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            FHost->HostEndSession();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(FHandle, msg, wParam, lParam);
}

} // namespace ui::win32
