// A 32-bit top-down DIB section (row 0 at the top, as the toolkit's bitmaps) selected into a
// memory DC of its own, whose pixels are read and written in place: GDI draws text into it for
// the glyph masks, and a form's frame is copied into it and blitted from it, which keeps the copy
// clear of the DIB functions' origin rules for top-down images.
#pragma once

#include "Win32Api.h"

#include <cstdint>

namespace ui::win32 {

class TopDownDib {
  public:
    TopDownDib();
    TopDownDib(const TopDownDib&) = delete;
    TopDownDib& operator=(const TopDownDib&) = delete;
    ~TopDownDib();

    // The memory DC, with the section selected once there is one; nullptr when GDI refused it.
    HDC DC() const { return FDC; }
    // 0 x 0 until the first Resize succeeds.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A section of width x height in place of the current one, whose pixels are gone; false,
    // keeping the current one, when GDI refuses it. Call GdiFlush() between GDI's drawing and
    // the pixels' use.
    bool Resize(int width, int height);
    std::uint32_t* Row(int y) const {
        return FBits + static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth);
    }

  private:
    HDC FDC;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FInitialBitmap = nullptr;
    std::uint32_t* FBits = nullptr;
    int FWidth = 0;
    int FHeight = 0;
};

} // namespace ui::win32
