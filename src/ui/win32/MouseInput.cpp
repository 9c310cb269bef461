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

} // namespace ui::win32
