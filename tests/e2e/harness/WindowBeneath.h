// A plain X window of a known colour that the harness puts under the overlay, and that records
// the mouse presses reaching it: where the overlay's pixels are the key colour, the screen must
// show this window's colour, and a click there must arrive here.
//
// It is an X window of the harness's own rather than a Windows program, so that what reaches
// it is read straight from the X server, with nothing of Wine in between. Map it before the
// program starts: windows mapped later stack above it. Without a window manager it stands where
// it is put; under one it is the desktop's background window (_NET_WM_WINDOW_TYPE_DESKTOP),
// which the window manager leaves unframed and below every other window, as it would a file
// manager's desktop. Mapped while the program runs, with no window manager, it lies above the
// overlay instead: another program's window over the rulers.
#pragma once

#include "Wait.h"
#include "XConnection.h"

#include <vector>

namespace e2e {

class WindowBeneath {
  public:
    struct Press {
        int X = 0; // screen pixels
        int Y = 0;
        unsigned Button = 0;
        friend bool operator==(const Press&, const Press&) = default;
    };

    // Maps a window of `colour` over `area` and waits until the screen shows it; `managed` when
    // a window manager runs.
    WindowBeneath(const std::string& displayName, const Rect& area, Rgb colour,
                  bool managed = false);
    WindowBeneath(const WindowBeneath&) = delete;
    WindowBeneath& operator=(const WindowBeneath&) = delete;
    ~WindowBeneath();

    Window Id() const { return FWindow; }
    // Every press that has reached the window so far, oldest first.
    const std::vector<Press>& Presses();

  private:
    XConnection FX;
    Window FWindow = 0;
    std::vector<Press> FPresses;
};

std::ostream& operator<<(std::ostream& out, const WindowBeneath::Press& press);

} // namespace e2e
