// The GTK backend as a program's main names it: its one entry, free of GTK's and X's headers.
#pragma once

#include "ui/Platform.h"

#include <memory>

namespace ui::gtk {

// The platform of the running Linux program, on an X display (XWayland under a Wayland
// session). nullptr when there is none: the reason is then on the standard error.
std::unique_ptr<IPlatform> CreateGtkPlatform();

} // namespace ui::gtk
