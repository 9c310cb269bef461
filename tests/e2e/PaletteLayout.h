// The palette's controls where its layout puts them, as the tests find them in either build:
// their places in the palette's client area in the layout's pixels, at 96 pixels per inch, which
// scale with the palette as a whole. The check boxes are each platform's own controls; the panel
// buttons "?" and "x" and the swatches the palette draws itself, and the tests tell a panel's
// state by its pixels.
#pragma once

#include "Desktop.h"
#include "Pixels.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace e2e {

struct LayoutPlace {
    const char* Caption;
    Rect At96;
};

inline constexpr LayoutPlace kPanels[] = {{"?", {59, 3, 20, 20}}, {"x", {85, 3, 20, 20}}};

inline constexpr LayoutPlace kCheckBoxes[] = {
    {"横ライン表示", {6, 24, 80, 17}},
    {"縦ライン表示", {6, 47, 80, 17}},
    {"横定規表示", {8, 146, 97, 17}},
    {"縦定規表示", {8, 169, 97, 17}},
};

// Named as the program names them: the line colour, the rulers' background, their thin and their
// thick ticks.
inline constexpr LayoutPlace kSwatches[] = {
    {"Shape1", {92, 70, 13, 13}},
    {"Shape2", {92, 89, 13, 13}},
    {"Shape3", {92, 108, 13, 13}},
    {"Shape4", {92, 127, 13, 13}},
};

// Every control of the layout.
inline constexpr std::span<const LayoutPlace> kLayout[] = {kCheckBoxes, kPanels, kSwatches};

// The place at 96 of the check box, panel or swatch with this caption or name.
inline std::optional<Rect> LayoutPlaceOf(std::string_view caption) {
    for (const auto places : kLayout)
        for (const LayoutPlace& p : places)
            if (p.Caption == caption)
                return p.At96;
    return std::nullopt;
}

// A place of the layout on the screen, with the palette's client area at `client` and the
// palette at `pixelsPerInch`.
inline Rect OnScreen(const Rect& client, const Rect& at96, int pixelsPerInch) {
    return {client.X + ScaledTo(at96.X, pixelsPerInch), client.Y + ScaledTo(at96.Y, pixelsPerInch),
            ScaledTo(at96.Width, pixelsPerInch), ScaledTo(at96.Height, pixelsPerInch)};
}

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
