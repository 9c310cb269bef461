// Every file of this backend reaches <windows.h> through here. The toolkit's headers use names
// that <windows.h> defines as macros (WM_MOVE, RGB, ChooseColor, VerQueryValue, ...), so they are
// read first, and the macros that would rename the platform's own methods are dropped after.
// The functions that only newer Windows versions have are looked up by name, also through here.
#pragma once

#include "ui/Bitmap.h"
#include "ui/Platform.h"

#include <windows.h>

#undef ChooseColor
#undef GetFileVersionInfoSize
#undef GetFileVersionInfo
#undef VerQueryValue
#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue

namespace ui::win32 {

// The function of user32.dll named `name`, as a pointer of type Proc; nullptr where this
// Windows has none.
template <class Proc> Proc User32Function(const char* name) {
    return reinterpret_cast<Proc>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

} // namespace ui::win32
