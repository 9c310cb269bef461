// The headless backend's one font, built in: the same glyphs on every machine, so that a test can
// read a number off the overlay pixel by pixel. Every character stands in a cell 6 pixels wide
// (a full-width one 12) and |height| + 2 high; digits and "-" are 5 x 7 patterns from the cell's
// third row, anything else an outlined box.
#pragma once

#include "ui/Platform.h"

#include <string_view>

namespace ui::headless {

// The glyphs of `utf8` at the height of `font` (its part does not matter).
TextMask RenderBuiltInFont(const FontSpec& font, std::string_view utf8);

} // namespace ui::headless
