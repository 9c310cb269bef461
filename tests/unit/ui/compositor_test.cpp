// The compositor's rules: how areas to recompose merge, and that a paint composes what differs
// from the last one and nothing else.
#include "ui/Compositor.h"
#include "ui/GlyphCache.h"
#include "ui/Runtime.h"
#include "ui/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

TEST(DirtyAreas, MergeWhatTouchesWhenTheBoundingBoxCostsNoMore) {
    struct Case {
        const char* what;
        std::vector<TRect> added;
        std::vector<TRect> kept;
    };
    const Case cases[] = {
        {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"one inside the other", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        {"apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
        // Touching at a corner, but their box would be nearly all new pixels.
        {"corner to corner",
         {{0, 0, 10, 10}, {10, 10, 100, 100}},
         {{0, 0, 10, 10}, {10, 10, 100, 100}}},
        // A long line across a small area: the box costs more than the two, plus a row and a
        // column of it.
        {"line across a box",
         {{40, 40, 60, 60}, {0, 50, 100, 51}},
         {{40, 40, 60, 60}, {0, 50, 100, 51}}},
        {"a bridge joins two",
         {{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}},
         {{0, 0, 30, 10}}},
        {"clipped to the limit",
         {{-5, -5, 5, 5}, {95, 95, 120, 120}, {200, 0, 210, 10}},
         {{0, 0, 5, 5}, {95, 95, 100, 100}}},
        {"empty", {{3, 3, 3, 9}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirtyAreas dirty;
        dirty.Reset({0, 0, 100, 100});
        for (const TRect& r : c.added)
            dirty.Add(r);
        EXPECT_EQ(dirty.Rects(), c.kept);
    }
}

TEST(DirtyAreas, PastTheirLimitOneBoxStandsForAll) {
    DirtyAreas dirty;
    dirty.Reset({0, 0, 1000, 1000});
    for (std::size_t i = 0; i < DirtyAreas::kMaxRects; ++i) {
        const int at = static_cast<int>(i) * 10;
        dirty.Add({at, at, at + 1, at + 1});
    }
    EXPECT_EQ(dirty.Rects().size(), DirtyAreas::kMaxRects);
    dirty.Add({900, 5, 901, 6});
    const int last = static_cast<int>(DirtyAreas::kMaxRects - 1) * 10 + 1;
    EXPECT_EQ(dirty.Rects(), (std::vector<TRect>{{0, 0, 901, last}}));
}

class CompositorTest : public ::testing::Test {
  protected:
    CompositorTest() { InstallPlatform(&platform); }
    ~CompositorTest() override { InstallPlatform(nullptr); }

    // One paint: a layer per rectangle, each filling its rectangle in its colour, known from
    // paint to paint by its place in the list.
    const std::vector<TRect>& Paint(const std::vector<std::pair<TRect, TColor>>& layers) {
        compositor.BeginList();
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const auto& [r, colour] = layers[i];
            const std::size_t first = compositor.Ops().size();
            TCanvas canvas;
            canvas.BindRecorder(compositor.Ops(), {r.Left, r.Top}, r);
            canvas.Brush.Color = colour;
            canvas.FillRect({0, 0, r.Width(), r.Height()});
            compositor.EndLayer(&ids[i], r, first);
        }
        return compositor.Compose(50, 40, ColorToPixel(clWhite), false, nullptr);
    }

    headless::HeadlessPlatform platform;
    Compositor compositor;
    const int ids[2] = {};
};

TEST_F(CompositorTest, ComposesWhatDiffersFromTheLastPaintAndNothingElse) {
    const TRect a{5, 5, 15, 15}, b{30, 10, 40, 20};
    EXPECT_EQ(Paint({{a, clRed}, {b, clBlue}}), (std::vector<TRect>{{0, 0, 50, 40}}));
    EXPECT_TRUE(Paint({{a, clRed}, {b, clBlue}}).empty());
    EXPECT_EQ(compositor.LastComposedPixels(), 0);
    // One layer's colour changes: only its own area is composed again.
    EXPECT_EQ(Paint({{a, clRed}, {b, clLime}}), (std::vector<TRect>{b}));
    EXPECT_EQ(compositor.Surface().Pixel(35, 15), clLime);
    EXPECT_EQ(compositor.Surface().Pixel(10, 10), clRed);
    // A layer that goes leaves the background behind it.
    EXPECT_EQ(Paint({{a, clRed}}), (std::vector<TRect>{b}));
    EXPECT_EQ(compositor.Surface().Pixel(35, 15), clWhite);
    compositor.Forget();
    EXPECT_EQ(Paint({{a, clRed}}), (std::vector<TRect>{{0, 0, 50, 40}}));
}

// A text whose font the system refused draws nothing; the same text once the font is given is
// a change, composed at the next paint like any other.
TEST_F(CompositorTest, ATextComesWhenItsRefusedFontIsGiven) {
    auto paintText = [&] {
        compositor.BeginList();
        TCanvas canvas;
        canvas.BindRecorder(compositor.Ops(), {0, 0}, {0, 0, 50, 40});
        canvas.Brush.Style = bsClear;
        canvas.Font = TFont{"MS Gothic", -11, clBlack};
        canvas.TextOut(5, 5, "42");
        compositor.EndLayer(this, {0, 0, 50, 40}, 0);
        return compositor.Compose(50, 40, ColorToPixel(clWhite), false, nullptr);
    };
    ClearGlyphCache();
    platform.Refuse.Font = FontRole::Figures;
    paintText();
    EXPECT_TRUE(paintText().empty());
    platform.Refuse.Font.reset();
    EXPECT_FALSE(paintText().empty());
    bool glyph = false;
    for (int y = 5; y < 20; ++y)
        for (int x = 5; x < 20; ++x)
            glyph = glyph || compositor.Surface().Pixel(x, y) == clBlack;
    EXPECT_TRUE(glyph);
}

} // namespace
