// The system's colour dialog, placed where the palette's user looks: on the monitor of the
// active window, centred across it, with a third of the free height above and two thirds below.
#pragma once

#include "Win32Api.h"

#include <array>

namespace ui::win32 {

class ColorDialog {
  public:
    // True on OK, with `color` set; the custom colours are read and written back.
    static bool Run(HWND owner, TColor& color, std::array<TColor, 16>& customColors);

  private:
    static UINT_PTR CALLBACK Hook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
};

} // namespace ui::win32
