// GDI fonts made once per face, height and quality: the overlay asks for the same few fonts
// every 10 ms, and every control of a form shares its font.
#pragma once

#include "Win32Api.h"

#include <vector>

namespace ui::win32 {

class FontCache {
  public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    // DEFAULT_CHARSET, so that GDI's own font matching picks the nearest face when this one is
    // missing. The cache keeps ownership. nullptr when refused (and asked for again next time).
    HFONT Get(const FontSpec& font, BYTE quality);
    // Deletes every font and gives back the cache's memory.
    void Clear();

  private:
    struct Entry {
        FontSpec Font;
        BYTE Quality = DEFAULT_QUALITY;
        HFONT Handle = nullptr;
    };
    std::vector<Entry> FEntries;
};

} // namespace ui::win32
