/*
 * Brings icon images from two sources into one form, rows top-down with pixels as 0xAARRGGBB, so
 * that images from either can be compared directly. The window property already holds that order
 * and is only cut into images. The icon file is decoded through a little-endian reader, and its
 * rows are turned over on the way.
 */
#include "Icons.h"

#include <fstream>
#include <iterator>

namespace e2e {

std::vector<IconImage> WindowIconImages(XConnection& x, Window window) {
    const std::vector<long> values = x.Cardinals(window, "_NET_WM_ICON");
    std::vector<IconImage> images;
    for (std::size_t at = 0; at + 2 <= values.size();) {
        IconImage image{static_cast<int>(values[at]), static_cast<int>(values[at + 1]), {}};
        const std::size_t count = static_cast<std::size_t>(image.Width) * image.Height;
        at += 2;
        // The subtraction cannot wrap: the loop's condition guarantees that the two sizes just
        // passed were there.
        if (image.Width <= 0 || image.Height <= 0 || values.size() - at < count)
            throw HarnessError("_NET_WM_ICON of window " + std::to_string(window) +
                               " is cut short");
        for (std::size_t i = 0; i < count; ++i)
            image.Argb.push_back(static_cast<std::uint32_t>(values[at + i]));
        at += count;
        images.push_back(std::move(image));
    }
    return images;
}

namespace {

// Goes from the highest byte down, so the bytes 0x34 0x12 read with length 2 give 0x1234.
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int length) {
    std::uint32_t value = 0;
    for (int i = length; i-- > 0;)
        value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

} // namespace

// The file: a 6-byte header, a 16-byte entry per image, then each image as a BITMAPINFOHEADER
// of double height, its BGRA rows bottom-up and its AND mask.
std::vector<IconImage> IcoFileImages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 6 || Le(bytes, 2, 2) != 1)
        throw HarnessError(path + " is no icon file");
    std::vector<IconImage> images;
    for (std::uint32_t i = 0; i < Le(bytes, 4, 2); ++i) {
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        const std::size_t offset = Le(bytes, entry + 12, 4);
        // The stored height counts colour rows and mask rows together, so 64 stands for an image
        // 32 high.
        IconImage image{static_cast<int>(Le(bytes, offset + 4, 4)),
                        static_cast<int>(Le(bytes, offset + 8, 4)) / 2,
                        {}};
        if (Le(bytes, offset + 14, 2) != 32)
            throw HarnessError(path + ": an image is not of 32 bits per pixel");
        // The header's first field is its own size, which leads to the first pixel.
        const std::size_t pixels = offset + Le(bytes, offset, 4);
        // Starting at the row stored last gives top-down order.
        for (int y = image.Height; y-- > 0;)
            for (int x = 0; x < image.Width; ++x)
                image.Argb.push_back(
                    Le(bytes, pixels + 4 * (static_cast<std::size_t>(y) * image.Width + x), 4));
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace e2e
