/*
 * Works out in screen pixels what the overlay draws from the places of the two rulers and the
 * pointer. Snap moves the released ruler in the model, and GapFigure and Cover read the places it
 * leaves, so a release that skips the snap test would leave later aims wrong.
 */
#include "SoakModel.h"

#include <algorithm>
#include <cstdlib>

namespace e2e::soak {

namespace {

// A line from `from` to `to` along one axis covers `from` and every pixel up to, but not
// including, `to`; one whose ends coincide covers nothing.
bool OnLine(int from, int to, int p) {
    if (from == to)
        return false;
    // The backward case arises near an edge: with the pointer at x 10 the left line runs from 0 to
    // -15 and covers only column 0 of the screen.
    return from < to ? p >= from && p < to : p <= from && p > to;
}

} // namespace

bool CrossHairCovers(Point pointer, Point pixel) {
    const auto [x, y] = pointer;
    return (pixel.second == y &&
            (OnLine(0, x - 25, pixel.first) || OnLine(x + 25, kScreenWidth, pixel.first))) ||
           (pixel.first == x &&
            (OnLine(0, y - 25, pixel.second) || OnLine(y + 25, kScreenHeight, pixel.second)));
}

Rect Inflated(const Rect& r, int by) {
    return {r.X - by, r.Y - by, r.Width + 2 * by, r.Height + 2 * by};
}

bool OnScreen(Point p) {
    return p.first >= 0 && p.first < kScreenWidth && p.second >= 0 && p.second < kScreenHeight;
}

bool Rulers::Snap(Ruler& released) {
    const int dx = H.Left - V.Left;
    const int dy = V.Top - H.Top;
    // Both offsets must lie within 10 to 30, ends included. With V at (100, 60) and H released at
    // (115, 40) they are 15 and 20, so H goes to (124, 36), which makes both 24.
    if (dx < 10 || dx > 30 || dy < 10 || dy > 30)
        return false;
    if (released.Horizontal) {
        H.Left = V.Left + 24;
        H.Top = V.Top - 24;
    } else {
        V.Left = H.Left - 24;
        V.Top = H.Top + 24;
    }
    return true;
}

std::vector<Rect> Rulers::GapFigure() const {
    if (!H.Visible || !V.Visible)
        return {};
    const int a = V.Left + kThickness;
    const int c = H.Top + kThickness;
    std::vector<Rect> figure{
        {std::min(a - 1, H.Left) - 2, c - 3, std::abs(H.Left - (a - 1)) + 5, 5},
        {a - 3, std::min(c - 1, V.Top) - 2, 5, std::abs(V.Top - (c - 1)) + 5},
    };
    // A closed L has no gap and so no number, though the two small line boxes at its corner stay
    // in the figure. Overlapping rulers give a negative gap, which still counts.
    if (const int gh = H.Left - (a - 1); gh != 0)
        figure.push_back({a + (H.Left - a) / 2 - 3, c - 3, 56, 20});
    if (const int gv = V.Top - (c - 1); gv != 0)
        figure.push_back({a - 3, c + (V.Top - c) / 2 - 3, 56, 20});
    return figure;
}

bool Rulers::Cover(Point p) const {
    for (const Ruler* r : {&H, &V})
        if (r->Visible && Inflated(r->Box(), 1).Contains(p.first, p.second))
            return true;
    for (const Rect& r : GapFigure())
        if (r.Contains(p.first, p.second))
            return true;
    return false;
}

} // namespace e2e::soak
