// Reading the overlay's composed frame for the measurement and drag tests: runs of a colour
// along a row or column, the pixels where the overlay differs from a ruler's scale picture, and
// where the headless font puts a text's glyphs.
#pragma once

#include "support/QuorvelFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace overlay_probe {

using ui::TColor;
using ui::TPoint;

constexpr TColor kKey = ui::clFuchsia;
constexpr TColor kLine = ui::clNavy;
constexpr TColor kGapText = ui::clGray;

constexpr TColor Inverted(TColor c) {
    return ~c & 0xFFFFFF;
}

// Half-open [first, last) stretches.
using Runs = std::vector<std::pair<int, int>>;

inline Runs RunsOf(int count, TColor colour, auto pixelAt) {
    Runs runs;
    for (int i = 0; i < count; ++i) {
        if (pixelAt(i) != colour)
            continue;
        if (!runs.empty() && runs.back().second == i)
            runs.back().second = i + 1;
        else
            runs.push_back({i, i + 1});
    }
    return runs;
}

inline Runs RowRuns(int y, TColor colour) {
    const ui::TBitmap& f = Form1->Surface();
    return RunsOf(f.Width(), colour, [&](int x) { return f.Pixel(x, y); });
}

inline Runs ColumnRuns(int x, TColor colour) {
    const ui::TBitmap& f = Form1->Surface();
    return RunsOf(f.Height(), colour, [&](int y) { return f.Pixel(x, y); });
}

// Every overlay pixel of this colour.
inline std::vector<TPoint> PixelsOf(TColor colour) {
    const ui::TBitmap& f = Form1->Surface();
    std::vector<TPoint> points;
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x)
            if (f.Pixel(x, y) == colour)
                points.push_back({x, y});
    return points;
}

// What the image's scale picture shows at an overlay point.
inline TColor ScaleAt(ui::TImage& image, TPoint p) {
    return image.Picture()->Bitmap()->Pixel(p.X - image.Left(), p.Y - image.Top());
}

// The overlay points of `area` (clipped to the overlay) that differ from the image's picture.
inline std::vector<TPoint> ChangedOver(ui::TImage& image, ui::TRect area) {
    const ui::TBitmap& f = Form1->Surface();
    area = area.Intersect(f.BoundsRect());
    std::vector<TPoint> points;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (f.Pixel(x, y) != ScaleAt(image, {x, y}))
                points.push_back({x, y});
    return points;
}

// The glyph pixels of `text` with its first character cell at `at` (overlay pixels), in the
// overlay's character height. The headless font has one shape for every face.
inline std::vector<TPoint> Glyphs(TPoint at, const std::string& text) {
    const ui::TextMask m = ui::Platform().RenderText({ui::FontRole::Interface, -11}, text).value();
    std::vector<TPoint> points;
    for (int y = 0; y < m.Height; ++y)
        for (int x = 0; x < m.Width; ++x)
            if (m.Bits[static_cast<std::size_t>(y * m.Width + x)] != 0)
                points.push_back({at.X + x, at.Y + y});
    return points;
}

inline ui::TRect TextCell(TPoint at, const std::string& text) {
    const ui::TextMask m = ui::Platform().RenderText({ui::FontRole::Interface, -11}, text).value();
    return ui::TRect::FromSize(at.X, at.Y, m.Width, m.Height);
}

// The text's glyphs are there in `colour`, and no other pixel of its cell has that colour.
inline void ExpectTextAt(TPoint at, const std::string& text, TColor colour) {
    const ui::TBitmap& f = Form1->Surface();
    const std::vector<TPoint> glyphs = Glyphs(at, text);
    ASSERT_FALSE(glyphs.empty());
    const ui::TRect cell = TextCell(at, text);
    for (int y = cell.Top; y < cell.Bottom; ++y) {
        for (int x = cell.Left; x < cell.Right; ++x) {
            const bool glyph =
                std::find(glyphs.begin(), glyphs.end(), TPoint{x, y}) != glyphs.end();
            EXPECT_EQ(f.Pixel(x, y) == colour, glyph)
                << "\"" << text << "\" at (" << at.X << ", " << at.Y << "): pixel (" << x << ", "
                << y << ")";
        }
    }
}

} // namespace overlay_probe
