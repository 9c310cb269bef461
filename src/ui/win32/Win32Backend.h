// The Win32 backend as a program's main names it: its one entry, free of <windows.h>.
#pragma once

#include "ui/Platform.h"

#include <memory>

namespace ui::win32 {

// The platform of the running Windows program; the application window that carries the
// program's task-bar entry exists from here on. nullptr when Windows refuses that window: the
// program then has nothing to show.
std::unique_ptr<IPlatform> CreateWin32Platform();

} // namespace ui::win32
