// Text as the toolkit draws it, set by Pango: no antialiasing (a blended fringe of the key colour
// would show on the overlay), full hinting, and the language Japanese, so that Han characters take
// their Japanese forms whatever the user's locale. The fonts' parts map to the desktop's
// interface and fixed-width faces through fontconfig ("Sans", "Monospace").
#pragma once

#include "ui/Platform.h"

#include <string_view>

typedef struct _PangoContext PangoContext;

namespace ui::gtk {

class TextRenderer {
  public:
    TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    // Pango always sets a text: without the face it takes another, without any it draws boxes.
    TextMask Render(const FontSpec& font, std::string_view utf8);

    // The face fontconfig is asked for, per part.
    static const char* FamilyOf(FontRole role);

  private:
    PangoContext* FContext;
};

} // namespace ui::gtk
