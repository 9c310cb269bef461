// Where the Windows programs that the tests run are: quorvel.exe and the inspector, both from
// the cross build (preset win), whose folder CMake gives the harness.
#pragma once

#include <string>

namespace e2e {

// The paths, checked: a missing program throws HarnessError saying how to build it, so that a
// test fails plainly instead of being skipped.
std::string QuorvelExe();
std::string InspectorExe();

} // namespace e2e
