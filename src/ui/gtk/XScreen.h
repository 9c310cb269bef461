// What the X server says of the screen, in the toolkit's terms: the primary monitor (whose corner
// is the toolkit's (0, 0), as on Windows), its work area, and the resolution the desktop asks
// for. Each is read afresh from the server, so a change shows at the next call.
#pragma once

#include "ui/Types.h"

typedef struct _XDisplay Display;

namespace ui::gtk {

class XScreen {
  public:
    explicit XScreen(Display* display) : FDisplay(display) {}

    // The primary monitor in root coordinates: XRandR's primary, else its first, else the
    // whole root window.
    TRect PrimaryMonitor() const;
    // The work area of the primary monitor in root coordinates: the desktop's own for that
    // monitor (_GTK_WORKAREAS_D<desktop>), else _NET_WORKAREA cut to the monitor, else the
    // monitor.
    TRect WorkArea() const;
    // Xft.dpi from the resource database, else 96.
    int PixelsPerInch() const;

  private:
    Display* FDisplay;
};

} // namespace ui::gtk
