// Every file of this backend reaches <windows.h> through here. The toolkit's headers use names
// that <windows.h> defines as macros (WM_MOVE, RGB, ChooseColor, VerQueryValue, ...), so they are
// read first, and the macros that would rename the platform's own methods are dropped after.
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
