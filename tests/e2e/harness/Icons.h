// The images of the program's icon: as a window hands them to the desktop (_NET_WM_ICON, which
// task bars and window switchers draw), and as the icon file that the build draws holds them.
#pragma once

#include "XConnection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// One image, rows top-down, each pixel 0xAARRGGBB (not premultiplied).
struct IconImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Argb;
};

// The images of a window's _NET_WM_ICON, in the order it lists them; none when it has none.
std::vector<IconImage> WindowIconImages(XConnection& x, Window window);

// The images of a .ico file of 32-bit images (what make_icon writes); throws HarnessError for
// anything else.
std::vector<IconImage> IcoFileImages(const std::string& path);

} // namespace e2e
