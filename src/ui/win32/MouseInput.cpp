/*
 * Translates Windows' mouse messages into the toolkit's values without keeping any state.
 * DecodeMouseMessage first classifies the message, then joins the key flags from wParam and the
 * point from lParam. Messages that Classify does not know yield nullopt, so a window procedure can
 * try this first and go on with its own cases.
 */
#include "MouseInput.h"

#include <windowsx.h>

namespace ui::win32 {

namespace {

struct ButtonMessage {
    MouseAction Action;
    TMouseButton Button;
    TShiftState Extra;
};

// A double-click message replaces the second press, so it is reported as Down with ssDouble added.
std::optional<ButtonMessage> Classify(UINT msg) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        return ButtonMessage{MouseAction::Down, mbLeft, 0};
    case WM_RBUTTONDOWN:
        return ButtonMessage{MouseAction::Down, mbRight, 0};
    case WM_MBUTTONDOWN:
        return ButtonMessage{MouseAction::Down, mbMiddle, 0};
    case WM_LBUTTONDBLCLK:
        return ButtonMessage{MouseAction::Down, mbLeft, ssDouble};
    case WM_RBUTTONDBLCLK:
        return ButtonMessage{MouseAction::Down, mbRight, ssDouble};
    case WM_MBUTTONDBLCLK:
        return ButtonMessage{MouseAction::Down, mbMiddle, ssDouble};
    case WM_LBUTTONUP:
        return ButtonMessage{MouseAction::Up, mbLeft, 0};
    case WM_RBUTTONUP:
        return ButtonMessage{MouseAction::Up, mbRight, 0};
    case WM_MBUTTONUP:
        return ButtonMessage{MouseAction::Up, mbMiddle, 0};
    case WM_MOUSEMOVE:
        // The button means nothing for a move; held buttons are in the shift state.
        return ButtonMessage{MouseAction::Move, mbLeft, 0};
    default:
        return std::nullopt;
    }
}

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
    // A negative value means the key is down, as of the message being handled.
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

// Both a mouse message's point and the message position are two signed 16-bit words.
TPoint PointFromWords(LPARAM words) {
    // The macros keep the sign: a low word of 0xFFFB is -5, where LOWORD would give 65531.
    return {GET_X_LPARAM(words), GET_Y_LPARAM(words)};
}

} // namespace

std::optional<MouseMessage> DecodeMouseMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto button = Classify(msg);
    if (!button)
        return std::nullopt;
    return MouseMessage{button->Action, button->Button, ShiftFromKeys(wParam) | button->Extra,
                        PointFromWords(lParam)};
}

TPoint MessageCursorPos() {
    return PointFromWords(static_cast<LPARAM>(GetMessagePos()));
}

void SetCursorShape(TCursor cursor) {
    // Shapes other than crHandPoint show the arrow. These are shared system cursors and must not
    // be destroyed.
    SetCursor(LoadCursorW(nullptr, cursor == crHandPoint ? IDC_HAND : IDC_ARROW));
}

} // namespace ui::win32
