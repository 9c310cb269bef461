#include "Runtime.h"

#include "Canvas.h"

#include <stdexcept>

namespace ui {

namespace {
IPlatform* gPlatform = nullptr;
}

IPlatform& Platform() {
    if (gPlatform == nullptr)
        throw std::logic_error("no platform installed");
    return *gPlatform;
}

void InstallPlatform(IPlatform* platform) {
    gPlatform = platform;
    ClearGlyphCache();
}

void GetCursorPos(TPoint& point) {
    point = Platform().CursorPos();
}

std::uint32_t GetFileVersionInfoSize(const std::string& path) {
    return Platform().GetFileVersionInfoSize(path);
}

bool GetFileVersionInfo(const std::string& path, std::uint32_t size, void* buffer) {
    return Platform().GetFileVersionInfo(path, size, buffer);
}

bool VerQueryValue(const void* block, const std::string& subBlock, const char*& value) {
    return Platform().VerQueryValue(block, subBlock, value);
}

TColor ColorToRGB(TColor c) {
    return IsSystemColor(c) ? Platform().SystemColor(c) & 0xFFFFFF : c & 0xFFFFFF;
}

} // namespace ui
