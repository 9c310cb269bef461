// Where the Windows programs that the tests run are: quorvel.exe and the inspector, both from
// the cross build (preset win), whose folder CMake gives the harness.
#pragma once

#include "XWindows.h"

#include <string>

namespace e2e {

// The paths, checked: a missing program throws HarnessError saying how to build it, so that a
// test fails plainly instead of being skipped.
std::string QuorvelExe();
std::string InspectorExe();
// The icon file that the cross build drew and put into quorvel.exe as MAINICON.
std::string QuorvelIconFile();

// The palette of the quorvel.exe with this pid: titled "Quorvel" like the program's application
// window, which X shows as 1x1, so told from it by its width.
WindowMatch QuorvelPalette(pid_t pid);

} // namespace e2e
