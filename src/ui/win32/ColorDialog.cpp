/*
 * Runs the modal ChooseColorW dialog on local copies of the colours, with a hook that moves the
 * dialog once, as it is initialised.
 */
#include "ColorDialog.h"

#include <commdlg.h>

namespace ui::win32 {

bool ColorDialog::Run(HWND owner, TColor& color, std::array<TColor, 16>& customColors) {
    std::array<COLORREF, 16> custom{};
    // A COLORREF keeps its top byte zero, so only the low 24 bits go in: 0x120000FF becomes
    // 0x0000FF.
    for (std::size_t i = 0; i < custom.size(); ++i)
        custom[i] = customColors[i] & 0xFFFFFF;
    CHOOSECOLORW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.rgbResult = color & 0xFFFFFF;
    request.lpCustColors = custom.data();
    request.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    request.lpfnHook = Hook;
    const bool chosen = ChooseColorW(&request) != FALSE;
    // Written back after a cancel too, so custom colours defined before it are kept.
    for (std::size_t i = 0; i < custom.size(); ++i)
        customColors[i] = custom[i];
    if (chosen)
        color = request.rgbResult;
    return chosen;
}

UINT_PTR CALLBACK ColorDialog::Hook(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG)
        return 0;
    const HWND owner = GetWindow(dialog, GW_OWNER);
    const HMONITOR monitor = MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    RECT bounds{};
    if (!GetMonitorInfoW(monitor, &info) || !GetWindowRect(dialog, &bounds))
        return 0;
    const RECT& area = info.rcMonitor;
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const int left = area.left + (area.right - area.left - width) / 2;
    // On a 1920 x 1080 monitor at 0, 0 a 600 x 400 dialog goes to 660, 226, leaving 454 below it.
    const int top = area.top + (area.bottom - area.top - height) / 3;
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

} // namespace ui::win32
