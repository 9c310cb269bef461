// The program's icon as PNG files, one per size, compiled into the native Linux program, so that
// its windows carry the very pixels the Windows program carries as MAINICON (make_icon.cpp draws
// both). The library quorvel_icon_images holds them (resources/CMakeLists.txt).
#pragma once

#include <span>

namespace resources {

struct IconImage {
    int Size; // width and height, in pixels
    std::span<const unsigned char> Png;
};

// Largest first: 48, 32 and 16 pixels.
std::span<const IconImage> IconImages();

} // namespace resources
