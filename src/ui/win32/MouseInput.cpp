#include "MouseInput.h"

#include <windowsx.h>

namespace ui::win32 {

TShiftState ShiftFromKeys(WPARAM keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

TPoint PointFromLParam(LPARAM position) {
    return {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
}

std::optional<MouseMessage> DecodeMouseMessage(UINT msg) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        return MouseMessage{MouseAction::Down, mbLeft, 0};
    case WM_RBUTTONDOWN:
        return MouseMessage{MouseAction::Down, mbRight, 0};
    case WM_MBUTTONDOWN:
        return MouseMessage{MouseAction::Down, mbMiddle, 0};
    case WM_LBUTTONDBLCLK:
        return MouseMessage{MouseAction::Down, mbLeft, ssDouble};
    case WM_RBUTTONDBLCLK:
        return MouseMessage{MouseAction::Down, mbRight, ssDouble};
    case WM_MBUTTONDBLCLK:
        return MouseMessage{MouseAction::Down, mbMiddle, ssDouble};
    case WM_LBUTTONUP:
        return MouseMessage{MouseAction::Up, mbLeft, 0};
    case WM_RBUTTONUP:
        return MouseMessage{MouseAction::Up, mbRight, 0};
    case WM_MBUTTONUP:
        return MouseMessage{MouseAction::Up, mbMiddle, 0};
    case WM_MOUSEMOVE:
        return MouseMessage{MouseAction::Move, mbLeft, 0};
    default:
        return std::nullopt;
    }
}

} // namespace ui::win32
