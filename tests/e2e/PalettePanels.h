// The palette's panel buttons "?" and "x" as the tests find them: the palette draws them itself,
// so Windows knows no control of theirs, and the tests go by the layout and by their pixels.
#pragma once

#include "Pixels.h"

#include <optional>
#include <utility>

namespace e2e {

// Their places in the palette's client area in the layout's pixels, at 96 pixels per inch.
struct PanelPlace {
    const char* Caption;
    Rect At96;
};
inline constexpr PanelPlace kPanels[] = {{"?", {59, 3, 20, 20}}, {"x", {85, 3, 20, 20}}};

inline int Lightness(Rgb c) {
    return c.R + c.G + c.B;
}

// Whether the panel at `panel` (screen pixels) in the image shows its raised edge, one pixel wide
// just inside it (lighter than the face at the top and left, darker at the bottom and right), or
// none: nothing but the face there. Nothing if it shows something else.
inline std::optional<bool> PanelRaised(const Image& image, const Rect& panel, Rgb face) {
    const int midX = panel.X + panel.Width / 2, midY = panel.Y + panel.Height / 2;
    for (const auto& [x, y] :
         {std::pair{panel.X + 1, midY}, std::pair{midX, panel.Y + 1},
          std::pair{panel.Right() - 2, midY}, std::pair{midX, panel.Bottom() - 2}})
        if (image.At(x, y) != face)
            return std::nullopt;
    const Rgb top = image.At(midX, panel.Y), left = image.At(panel.X, midY);
    const Rgb bottom = image.At(midX, panel.Bottom() - 1),
              right = image.At(panel.Right() - 1, midY);
    if (top == face && left == face && bottom == face && right == face)
        return false;
    const int f = Lightness(face);
    if (Lightness(top) > f && Lightness(left) > f && Lightness(bottom) < f && Lightness(right) < f)
        return true;
    return std::nullopt;
}

} // namespace e2e
