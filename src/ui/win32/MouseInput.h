// The one place where this backend reads the mouse out of Windows' messages: a button or move
// message becomes the toolkit's action, button, key state and point, the point of the message
// being handled is read for the cursor, and the toolkit's cursor shapes become Windows' cursors.
#pragma once

#include "Win32Api.h"

#include <optional>

namespace ui::win32 {

struct MouseMessage {
    MouseAction Action;
    TMouseButton Button;
    // The MK_* flags, plus Alt, which the message does not carry; a double click's second press
    // is a press with ssDouble.
    TShiftState Shift;
    // Signed client coordinates: left of or above the window while captured they are negative.
    TPoint Point;
};
// A button or move message decoded; nullopt for every other message.
std::optional<MouseMessage> DecodeMouseMessage(UINT msg, WPARAM wParam, LPARAM lParam);

// Where the mouse was, in screen pixels, when the message being handled was sent.
TPoint MessageCursorPos();
void SetCursorShape(TCursor cursor);

} // namespace ui::win32
