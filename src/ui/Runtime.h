// The platform that the running program (or a test) has installed. The toolkit reaches the
// operating system only through it.
#pragma once

#include "Platform.h"

namespace ui {

IPlatform& Platform();
void InstallPlatform(IPlatform* platform);

// The mouse position in screen pixels.
void GetCursorPos(TPoint& point);

// The platform's version API on a file, by its names: the size of the file's version data
// (0 when there is none), a copy of it into a buffer of that size, and a value looked up in it
// (on success `value` points at the NUL-terminated UTF-8 text inside `block`). Every read is
// bounded by the data.
std::uint32_t GetFileVersionInfoSize(const std::string& path);
bool GetFileVersionInfo(const std::string& path, std::uint32_t size, void* buffer);
bool VerQueryValue(const void* block, const std::string& subBlock, const char*& value);

// Resolves a system colour through the platform (an unknown one as the button face); plain
// colours pass unchanged.
TColor ColorToRGB(TColor c);

} // namespace ui
