// Glyph masks for the toolkit's software canvas. GDI draws the text white on black, without
// antialiasing, into a DIB section that is kept between calls (the overlay renders a few short
// readings every 10 ms); the lit pixels become the mask.
#pragma once

#include "FontCache.h"
#include "TopDownDib.h"

#include <optional>
#include <string_view>

namespace ui::win32 {

class TextRenderer {
  public:
    explicit TextRenderer(FontCache& fonts);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    // Nothing when the system refuses the font.
    std::optional<TextMask> Render(const FontSpec& font, std::string_view utf8);

  private:
    // Grown to hold the largest text so far, never shrunk.
    bool EnsureSurface(int width, int height);

    FontCache& FFonts;
    TopDownDib FSurface;
    HGDIOBJ FInitialFont = nullptr;
};

} // namespace ui::win32
