/*
 * Draws a line of text with GDI onto a reusable surface and copies it out as a mask of one byte
 * per pixel. Render takes the font from the cache, measures the text, grows the surface if needed,
 * draws and reads the pixels back. The constructor's colours hold for each call.
 */
#include "TextRenderer.h"

#include "Utf.h"

#include <algorithm>

namespace ui::win32 {

TextRenderer::TextRenderer(FontCache& fonts) : FFonts(fonts) {
    const HDC dc = FSurface.DC();
    SetTextColor(dc, 0xFFFFFF);
    SetBkColor(dc, 0x000000);
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

// The fonts belong to the cache, which deletes them after this.
TextRenderer::~TextRenderer() {
    if (FInitialFont)
        SelectObject(FSurface.DC(), FInitialFont);
}

bool TextRenderer::EnsureSurface(int width, int height) {
    if (width <= FSurface.Width() && height <= FSurface.Height())
        return true;
    // Never shrinks: from 64 by 16, a request for 100 by 10 gives 100 by 16.
    return FSurface.Resize(std::max({width, FSurface.Width(), 64}),
                           std::max({height, FSurface.Height(), 16}));
}

std::optional<TextMask> TextRenderer::Render(const FontSpec& font, std::string_view utf8) {
    const HFONT handle = FFonts.Get(font, NONANTIALIASED_QUALITY);
    if (!handle)
        return std::nullopt;
    TextMask mask;
    const std::wstring text = Widen(utf8);
    const HDC dc = FSurface.DC();
    const HGDIOBJ previous = SelectObject(dc, handle);
    // Only the first font displaced is the surface's own; later ones come from the cache.
    if (!FInitialFont)
        FInitialFont = previous;
    SIZE extent{};
    const int length = static_cast<int>(text.size());
    // Empty text has no width and gives an empty mask, whereas a missing font gives nullopt.
    if (!GetTextExtentPoint32W(dc, text.c_str(), length, &extent) || extent.cx <= 0 ||
        extent.cy <= 0 || !EnsureSurface(extent.cx, extent.cy))
        return mask;
    const RECT cell{0, 0, extent.cx, extent.cy};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, text.c_str(), static_cast<UINT>(length), nullptr);
    // GDI may batch its drawing, so it must finish before the pixels are read directly.
    GdiFlush();
    mask.Width = extent.cx;
    mask.Height = extent.cy;
    mask.Bits.resize(static_cast<std::size_t>(extent.cx) * static_cast<std::size_t>(extent.cy));
    auto out = mask.Bits.begin();
    for (int y = 0; y < extent.cy; ++y) {
        const std::uint32_t* row = FSurface.Row(y);
        out = std::transform(row, row + extent.cx, out, [](std::uint32_t pixel) {
            // The text is white on black, so a non-zero colour becomes 1; the top byte is ignored.
            return static_cast<std::uint8_t>((pixel & 0xFFFFFF) != 0);
        });
    }
    return mask;
}

} // namespace ui::win32
