// What every window of this backend reads from a mouse message: the key state and the point.
#pragma once

#include "Win32Api.h"

#include <optional>

namespace ui::win32 {

// The MK_* flags of a mouse message, plus Alt, which the message does not carry.
TShiftState ShiftFromKeys(WPARAM keys);
// Signed client coordinates: left of or above the window while captured they are negative.
TPoint PointFromLParam(LPARAM position);

// What a button or move message reports; a double click's second press is a press with
// ssDouble.
struct MouseMessage {
    MouseAction Action;
    TMouseButton Button;
    TShiftState Extra;
};
std::optional<MouseMessage> DecodeMouseMessage(UINT msg);

} // namespace ui::win32
