// A 32-bit pixel surface in the layout of a top-down 32-bpp DIB (each pixel 0x00RRGGBB), so a
// backend can copy it to a window without conversion.
#pragma once

#include "Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class TCanvas;

constexpr std::uint32_t ColorToPixel(TColor c) {
    return (TColor{GetRValue(c)} << 16) | (TColor{GetGValue(c)} << 8) | GetBValue(c);
}
constexpr TColor PixelToColor(std::uint32_t p) {
    return RGB(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p));
}

class TBitmap {
  public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap();

    // Resizes; the content becomes black.
    void SetSize(int width, int height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }

    TColor Pixel(int x, int y) const { return PixelToColor(FPixels[Index(x, y)]); }
    void SetPixel(int x, int y, TColor c) { FPixels[Index(x, y)] = ColorToPixel(c); }
    std::uint32_t* Row(int y) { return FPixels.data() + Index(0, y); }
    const std::uint32_t* Row(int y) const { return FPixels.data() + Index(0, y); }
    const std::uint32_t* Data() const { return FPixels.data(); }

    // A drawing surface over the whole bitmap, made on first use.
    TCanvas& Canvas();

    friend bool operator==(const TBitmap& a, const TBitmap& b) {
        return a.FWidth == b.FWidth && a.FHeight == b.FHeight && a.FPixels == b.FPixels;
    }

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
               static_cast<std::size_t>(x);
    }

    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint32_t> FPixels;
    std::unique_ptr<TCanvas> FCanvas;
};

} // namespace ui
