// Glyph masks for the toolkit's software canvas. GDI draws the text white on black, without
// antialiasing, into a DIB section that is kept between calls (the overlay renders a few short
// readings every 10 ms); the lit pixels become the mask.
#pragma once

#include "FontCache.h"
#include "Win32Api.h"

#include <string_view>

namespace ui::win32 {

class TextRenderer {
  public:
    explicit TextRenderer(FontCache& fonts);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    TextMask Render(const FontSpec& font, std::string_view utf8);

  private:
    bool EnsureSurface(int width, int height);

    FontCache& FFonts;
    HDC FDC = nullptr;
    HBITMAP FSurface = nullptr;
    HGDIOBJ FInitialBitmap = nullptr;
    HGDIOBJ FInitialFont = nullptr;
    const std::uint32_t* FBits = nullptr;
    int FWidth = 0;
    int FHeight = 0;
};

} // namespace ui::win32
