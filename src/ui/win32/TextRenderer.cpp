#include "TextRenderer.h"

#include "Utf.h"

#include <algorithm>

namespace ui::win32 {

TextRenderer::TextRenderer(FontCache& fonts) : FFonts(fonts), FDC(CreateCompatibleDC(nullptr)) {
    SetTextColor(FDC, 0xFFFFFF);
    SetBkColor(FDC, 0x000000);
    SetBkMode(FDC, OPAQUE);
    SetTextAlign(FDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

TextRenderer::~TextRenderer() {
    if (FInitialFont)
        SelectObject(FDC, FInitialFont);
    if (FInitialBitmap)
        SelectObject(FDC, FInitialBitmap);
    if (FSurface)
        DeleteObject(FSurface);
    DeleteDC(FDC);
}

bool TextRenderer::EnsureSurface(int width, int height) {
    if (FSurface && width <= FWidth && height <= FHeight)
        return true;
    const int newWidth = std::max({width, FWidth, 64});
    const int newHeight = std::max({height, FHeight, 16});
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = newWidth;
    info.bmiHeader.biHeight = -newHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP surface = CreateDIBSection(FDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!surface)
        return false;
    const HGDIOBJ previous = SelectObject(FDC, surface);
    if (FSurface)
        DeleteObject(FSurface);
    else
        FInitialBitmap = previous;
    FSurface = surface;
    FBits = static_cast<const std::uint32_t*>(bits);
    FWidth = newWidth;
    FHeight = newHeight;
    return true;
}

TextMask TextRenderer::Render(const FontSpec& font, std::string_view utf8) {
    TextMask mask;
    const std::wstring text = Widen(utf8);
    const HGDIOBJ previous = SelectObject(FDC, FFonts.Get(font, NONANTIALIASED_QUALITY));
    if (!FInitialFont)
        FInitialFont = previous;
    SIZE extent{};
    const int length = static_cast<int>(text.size());
    if (!GetTextExtentPoint32W(FDC, text.c_str(), length, &extent) || extent.cx <= 0 ||
        extent.cy <= 0 || !EnsureSurface(extent.cx, extent.cy))
        return mask;
    const RECT cell{0, 0, extent.cx, extent.cy};
    ExtTextOutW(FDC, 0, 0, ETO_OPAQUE, &cell, text.c_str(), static_cast<UINT>(length), nullptr);
    GdiFlush();
    mask.Width = extent.cx;
    mask.Height = extent.cy;
    mask.Bits.resize(static_cast<std::size_t>(extent.cx) * static_cast<std::size_t>(extent.cy));
    auto out = mask.Bits.begin();
    for (int y = 0; y < extent.cy; ++y) {
        const std::uint32_t* row = FBits + static_cast<std::size_t>(y) * FWidth;
        out = std::transform(row, row + extent.cx, out, [](std::uint32_t pixel) {
            return static_cast<std::uint8_t>((pixel & 0xFFFFFF) != 0);
        });
    }
    return mask;
}

} // namespace ui::win32
