// Glyph masks for the texts that the forms draw, cached. The overlay draws new numbers at every
// tick (its readouts follow the pointer), and one render of a number by the system (GDI, Pango)
// costs about ten times what setting it from its characters' cached masks does.
//
// A number, a text of digits and "-", is set from its characters only in a font where that gives
// exactly the system's own render of the whole text. Kerning between two characters, a glyph
// reaching into its neighbour's cell, or advances that are not whole pixels (whose rounding
// drifts along a text) would each break that. So the first time a font sets a number, its
// characters are rendered one by one, and a probe holding every ordered pair of them side by side
// (122 characters) is rendered whole; the font composes when the probe set from the characters'
// masks is, pixel for pixel, the probe rendered whole. Kerning and overhangs act between
// neighbours, so every pair shows them; a drift too small to widen the probe is too small to move
// a glyph of a text no longer than it. A font that fails renders every text whole, as texts other
// than numbers always are.
#pragma once

#include "Platform.h"

#include <string>

namespace ui {

// The glyph mask of `text` in `font`, valid until the next call; an empty mask when the system
// refuses the font (nothing of that font is remembered, so the next paint asks again).
const TextMask& GlyphsFor(const FontSpec& font, const std::string& text);
// Forgets every text and font and gives back the cache's memory: a new platform renders
// differently, and at the program's end the leak report must find nothing of the cache.
void ClearGlyphCache();

} // namespace ui
