/*
 * Looks fonts up by a linear search on specification and quality, creating one on a miss; handles
 * stay valid until Clear or the destructor deletes them.
 */
#include "FontCache.h"

namespace ui::win32 {

FontCache::~FontCache() {
    Clear();
}

HFONT FontCache::Get(const FontSpec& font, BYTE quality) {
    for (const Entry& entry : FEntries)
        if (entry.Quality == quality && entry.Font == font)
            return entry.Handle;
    const HFONT handle =
        CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH | FF_DONTCARE,
                    font.Role == FontRole::Figures ? L"MS Gothic" : L"Tahoma");
    if (handle)
        FEntries.push_back({font, quality, handle});
    return handle;
}

void FontCache::Clear() {
    for (const Entry& entry : FEntries)
        DeleteObject(entry.Handle);
    // Swapping with an empty vector releases the storage, where clear() would keep the capacity.
    std::vector<Entry>().swap(FEntries);
}

} // namespace ui::win32
