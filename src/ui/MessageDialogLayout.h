// Where the parts of the program's message dialog go, kept apart from the Windows calls that
// measure and place them so that the unit tests reach the arithmetic: margins and gaps scaled to
// the DPI, the text wrapped at half the screen's width beside the icon, the row of buttons
// centred below, and the dialog centred on the screen. The backend measures (text, font, frame)
// and passes the sizes in as pixels; rectangles come back.
#pragma once

#include "Types.h"

#include <optional>
#include <vector>

namespace ui {

// The width that the text is wrapped at: half the screen's.
int MessageTextWrapWidth(int screenWidth);

struct MessageDialogMeasures {
    int Dpi = 96;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    // The text's extent, wrapped at MessageTextWrapWidth (a word longer than a line widens it).
    int TextWidth = 0;
    int TextHeight = 0;
    // The icon's side, when the dialog has an icon.
    std::optional<int> IconSize;
    // The height of the font's characters, and the width of each button's caption in it, left
    // to right.
    int FontHeight = 0;
    std::vector<int> ButtonTextWidths;
    // The window's outer rectangle around an empty client area at the origin: its frame, left
    // and top negative.
    TRect Frame;
};

struct MessageDialogLayout {
    // Client pixels.
    TRect Client;
    std::optional<TRect> Icon;
    TRect Text;
    std::vector<TRect> Buttons; // left to right
    // Screen pixels: the outer rectangle, frame included.
    TRect Window;
};

MessageDialogLayout LayOutMessageDialog(const MessageDialogMeasures& measures);

} // namespace ui
