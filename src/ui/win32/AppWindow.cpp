#include "AppWindow.h"

#include "Utf.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kAppClassName[] = L"TApplication";
constexpr wchar_t kIconName[] = L"MAINICON";

} // namespace

std::unique_ptr<AppWindow> AppWindow::Create() {
    if (!RegisterWindowClass(kAppClassName, 0, IDC_ARROW, kIconName))
        return nullptr;
    std::unique_ptr<AppWindow> app(new AppWindow());
    // A captioned popup of no size, off every screen: visible to the task bar, nowhere on the
    // screen (an X server shows a window of no size as one pixel, which would cover a pixel that
    // the user measures).
    WindowRequest request(kAppClassName,
                          WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX);
    request.Bounds = TRect::FromSize(-32000, -32000, 0, 0);
    if (!app->CreateNative(request))
        return nullptr;
    app->SetIcons();
    SetWindowPos(app->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return app;
}

// The icons go with the window that shows them.
AppWindow::~AppWindow() {
    DestroyNative();
    if (FBigIcon)
        DestroyIcon(FBigIcon);
    if (FSmallIcon)
        DestroyIcon(FSmallIcon);
}

// The task bar shows the small icon and the task switcher the big one, each at the size the
// system draws it at the window's resolution: the icon's images of those sizes are taken as they
// are, not the big one scaled down.
void AppWindow::SetIcons() {
    const HWND window = Handle();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const UINT dpi = WindowDpi(window);
    const auto load = [&](int widthMetric, int heightMetric) {
        return static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON,
                                             SystemMetricForDpi(widthMetric, dpi),
                                             SystemMetricForDpi(heightMetric, dpi), 0));
    };
    FBigIcon = load(SM_CXICON, SM_CYICON);
    FSmallIcon = load(SM_CXSMICON, SM_CYSMICON);
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FBigIcon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FSmallIcon));
}

void AppWindow::SetTitle(const std::string& title) {
    SetWindowTextW(Handle(), Widen(title).c_str());
}

void AppWindow::SetMinimized(bool minimized) {
    ShowWindow(Handle(), minimized ? SW_MINIMIZE : SW_RESTORE);
}

LRESULT AppWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!FHost)
        return Default(msg, wParam, lParam);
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
    return Default(msg, wParam, lParam);
}

} // namespace ui::win32
