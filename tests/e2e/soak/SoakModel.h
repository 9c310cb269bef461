// Where the soak believes the rulers stand and what the overlay draws where. The rulers are
// pictures inside the overlay's one window, so no query gives their places: the soak moves a
// model of them by the program's own rules (the drop, the left and top edges, the snap into the
// L) and aims every press and every pixel check from it. A press meant for the palette must not
// land on a ruler, and a check must read a pixel that only a readout marker can turn yellow.
#pragma once

#include "Types.h"

#include <vector>

namespace e2e::soak {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline constexpr int kThickness = 25; // of a ruler

// Whether the cross-hair through the pointer covers the pixel (when its lines are on, and where
// the full-window paint box lies above whatever else is there).
bool CrossHairCovers(Point pointer, Point pixel);

Rect Inflated(const Rect& r, int by);

bool OnScreen(Point p);

struct Ruler {
    bool Horizontal = true;
    int Left = 0;
    int Top = 0;
    bool Visible = true;

    Rect Box() const {
        return Horizontal ? Rect{Left, Top, kScreenWidth, kThickness}
                          : Rect{Left, Top, kThickness, kScreenHeight};
    }
};

// The rulers as the program has them, moved by the same rules.
struct Rulers {
    Ruler H{true, 24, 0};
    Ruler V{false, 0, 24};

    Ruler& Other(const Ruler& r) { return r.Horizontal ? V : H; }

    // The release on `released` runs the snap test; true when the ruler jumped into the L.
    bool Snap(Ruler& released);

    // The corner-gap figure, as rectangles a little larger than its lines and numbers; nothing
    // while a ruler is hidden.
    std::vector<Rect> GapFigure() const;

    // Whether the overlay may draw over the pixel, leaving aside the cross-hair lines.
    bool Cover(Point p) const;
};

} // namespace e2e::soak
