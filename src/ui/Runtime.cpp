#include "Runtime.h"

#include "GlyphCache.h"
#include "VersionInfo.h"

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

// The version API on the bytes that the platform reads from the file: the size leaves room
// behind the data for the UTF-8 copies that VerQueryValue writes.
std::uint32_t GetFileVersionInfoSize(const std::string& path) {
    return VersionBufferSize(Platform().FileVersionResource(path));
}

bool GetFileVersionInfo(const std::string& path, std::uint32_t size, void* buffer) {
    return buffer != nullptr && LoadVersionBuffer(Platform().FileVersionResource(path),
                                                  {static_cast<std::uint8_t*>(buffer), size});
}

// Like the system's, the lookup writes into the caller's buffer from GetFileVersionInfo, which
// the caller allocated writable.
bool VerQueryValue(const void* block, const std::string& subBlock, const char*& value) {
    return block != nullptr &&
           QueryVersionText(static_cast<std::uint8_t*>(const_cast<void*>(block)), subBlock, value);
}

TColor ColorToRGB(TColor c) {
    if (!IsSystemColor(c))
        return c & 0xFFFFFF;
    ColorRole role = ColorRole::ButtonFace;
    switch (c) {
    case clWindowText:
        role = ColorRole::WindowText;
        break;
    case clBtnShadow:
        role = ColorRole::ButtonShadow;
        break;
    case clBtnHighlight:
        role = ColorRole::ButtonHighlight;
        break;
    default:
        break;
    }
    return Platform().SystemColor(role) & 0xFFFFFF;
}

} // namespace ui
