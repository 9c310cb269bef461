#include "Bitmap.h"

#include "Canvas.h"

namespace ui {

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::TBitmap(const TBitmap& other)
    : FWidth(other.FWidth), FHeight(other.FHeight), FPixels(other.FPixels) {}

// The pixels are copied first: when the memory for them is refused, the bitmap stays as it was.
TBitmap& TBitmap::operator=(const TBitmap& other) {
    std::vector<std::uint32_t> pixels = other.FPixels;
    FPixels.swap(pixels);
    FWidth = other.FWidth;
    FHeight = other.FHeight;
    return *this;
}

TBitmap::~TBitmap() = default;

// The new pixels are had first: when the memory for them is refused, the bitmap keeps its size
// and pixels, and never claims a size it has no pixels for.
void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    FPixels.swap(pixels);
    FWidth = width;
    FHeight = height;
}

TCanvas& TBitmap::Canvas() {
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(*this);
    return *FCanvas;
}

} // namespace ui
