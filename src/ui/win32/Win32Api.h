// Every file of this backend reaches <windows.h> through here. The toolkit's headers that it uses
// come first: they declare names that <windows.h> defines as macros (RGB and its like), which
// must not rename them. The functions that only newer Windows versions have are looked up by
// name, also through here.
#pragma once

#include "ui/Bitmap.h"
#include "ui/Platform.h"

#include <windows.h>

namespace ui::win32 {

// The function of user32.dll named `name`, as a pointer of type Proc; nullptr where this
// Windows has none.
template <class Proc> Proc User32Function(const char* name) {
    return reinterpret_cast<Proc>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The resolution a window is drawn at: with per-monitor awareness its monitor's (Windows 10 1607
// on), else the system's.
inline UINT WindowDpi(HWND window) {
    static const auto dpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (dpiForWindow)
        return dpiForWindow(window);
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

// A system metric (a size) at the resolution `dpi`, where Windows can give it for any resolution.
inline int SystemMetricForDpi(int index, UINT dpi) {
    static const auto forDpi = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    return forDpi ? forDpi(index, dpi) : GetSystemMetrics(index);
}

// Grows a client rectangle into the outer rectangle of a window with these styles, with the
// frame and caption metrics of `dpi` where Windows can give them for any resolution.
inline void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto forDpi =
        User32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (forDpi)
        forDpi(&rect, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

} // namespace ui::win32
