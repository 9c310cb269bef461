// Where the programs that the tests run are: the Windows build (quorvel.exe and the inspector,
// from the cross build, preset win) and the native Linux build (preset linux), whose folders
// CMake gives the harness.
#pragma once

#include "XWindows.h"

#include <ostream>
#include <string>

namespace e2e {

// The build of the program that a test runs: the Windows program under Wine, or the native
// Linux program on X.
enum class Build {
    Exe,
    Native,
};

std::ostream& operator<<(std::ostream& out, Build build);

// The paths, checked: a missing program throws HarnessError saying how to build it, so that a
// test fails plainly instead of being skipped.
std::string QuorvelExe();
std::string QuorvelNative();
std::string InspectorExe();
// The icon file that the cross build drew and put into quorvel.exe as MAINICON.
std::string QuorvelIconFile();

// The palette of the program with this pid (the pid on its X windows): titled "Quorvel" like the
// exe's application window, which X shows as 1x1, so told from it by its width.
WindowMatch QuorvelPalette(pid_t pid);

} // namespace e2e
