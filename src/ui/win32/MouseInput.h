// What every window of this backend reads from a mouse message: the key state and the point.
#pragma once

#include "Win32Api.h"

namespace ui::win32 {

// The MK_* flags of a mouse message, plus Alt, which the message does not carry.
TShiftState ShiftFromKeys(WPARAM keys);
// Signed client coordinates: left of or above the window while captured they are negative.
TPoint PointFromLParam(LPARAM position);

} // namespace ui::win32
