/*
 * Keeps one memory DC for the object's life and swaps DIB sections in it, remembering the DC's own
 * bitmap so that the destructor can select it back before deleting.
 */
#include "TopDownDib.h"

namespace ui::win32 {

TopDownDib::TopDownDib() : FDC(CreateCompatibleDC(nullptr)) {}

TopDownDib::~TopDownDib() {
    if (!FDC)
        return;
    if (FBitmap) {
        SelectObject(FDC, FInitialBitmap);
        DeleteObject(FBitmap);
    }
    DeleteDC(FDC);
}

bool TopDownDib::Resize(int width, int height) {
    if (!FDC)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 first in memory, as Row() counts on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(FDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return false;
    // GDI does not delete a bitmap while it is selected, so the new one goes in first.
    const HGDIOBJ previous = SelectObject(FDC, bitmap);
    if (FBitmap)
        DeleteObject(FBitmap);
    else
        FInitialBitmap = previous;
    FBitmap = bitmap;
    FBits = static_cast<std::uint32_t*>(bits);
    FWidth = width;
    FHeight = height;
    return true;
}

} // namespace ui::win32
