// The drawing rules every picture and paint relies on.
#include "ui/Canvas.h"
#include "ui/GlyphCache.h"
#include "ui/Runtime.h"
#include "ui/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Tests draw through a TCanvas, or hand a DrawOp straight to Rasterize, and then read single
// pixels back, so the expected results are exact points and colours. The headless platform is
// installed for the length of each test because text is rendered through it, and it also keeps the
// list of rendered texts that the last test counts.
class CanvasTest : public ::testing::Test {
  protected:
    // The constructor's body runs after the members are built and the destructor's body before
    // they are destroyed, so the installed pointer never outlives the platform it points to.
    CanvasTest() { InstallPlatform(&platform); }
    ~CanvasTest() override { InstallPlatform(nullptr); }

    // The pixels of `bmp` that are not `background`, as a set of points.
    static std::vector<TPoint> Painted(const TBitmap& bmp, TColor background) {
        // Points come row by row from the top, left to right within a row. Callers compare whole
        // vectors, so expected lists must be in this order whichever way a line was drawn.
        std::vector<TPoint> points;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                if (bmp.Pixel(x, y) != background)
                    points.push_back({x, y});
        return points;
    }

    headless::HeadlessPlatform platform;
};

TEST_F(CanvasTest, LineCoversItsStartAndStopsBeforeItsEnd) {
    struct Case {
        TPoint from, to;
        std::vector<TPoint> pixels;
    };
    // The end point is left out in both directions: from (4,2) to (1,2) the pixels are 4, 3 and 2,
    // listed in scan order as 2, 3, 4. A line that ends where it starts therefore draws nothing.
    const Case cases[] = {
        {{1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}}},
        {{4, 2}, {1, 2}, {{2, 2}, {3, 2}, {4, 2}}},
        {{3, 0}, {3, 3}, {{3, 0}, {3, 1}, {3, 2}}},
        {{3, 3}, {3, 0}, {{3, 1}, {3, 2}, {3, 3}}},
        {{2, 2}, {2, 2}, {}},
        {{-5, 1}, {2, 1}, {{0, 1}, {1, 1}}}, // clipped at the bitmap's edge
    };
    for (const Case& c : cases) {
        TBitmap bmp(6, 4);
        TCanvas& canvas = bmp.Canvas();
        // The pen keeps its defaults, so the bitmap is first filled with a colour that the line
        // can be told from.
        canvas.Brush.Color = clWhite;
        canvas.FillRect(bmp.BoundsRect());
        canvas.MoveTo(c.from.X, c.from.Y);
        canvas.LineTo(c.to.X, c.to.Y);
        EXPECT_EQ(Painted(bmp, clWhite), c.pixels)
            << "line (" << c.from.X << "," << c.from.Y << ")-(" << c.to.X << "," << c.to.Y << ")";
        // The pen stands on the end point although that pixel was not drawn, even where clipping
        // cut the line. A following LineTo would start there, so a joint is drawn once, which
        // matters for an inverting pen.
        EXPECT_EQ(canvas.PenPos(), c.to);
    }
}

TEST_F(CanvasTest, FillRectIncludesLeftTopAndExcludesRightBottom) {
    TBitmap bmp(5, 5);
    TCanvas& canvas = bmp.Canvas();
    canvas.Brush.Color = clRed;
    // Columns 1 and 2 by rows 1 to 3 make six pixels. The brush must not be black here, as a new
    // bitmap is black and serves as the background.
    canvas.FillRect({1, 1, 3, 4});
    EXPECT_EQ(Painted(bmp, clBlack),
              (std::vector<TPoint>{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(bmp.Pixel(1, 1), clRed);
}

TEST_F(CanvasTest, FrameRectDrawsTheInsideBorderInTheBrushColour) {
    TBitmap bmp(4, 4);
    TCanvas& canvas = bmp.Canvas();
    canvas.Brush.Color = clBlue;
    // The border is one pixel thick and lies inside the rectangle, so the right and bottom edges
    // are at 3, not 4.
    canvas.FrameRect({0, 0, 4, 4});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bmp.Pixel(i, 0), clBlue);
        EXPECT_EQ(bmp.Pixel(i, 3), clBlue);
        EXPECT_EQ(bmp.Pixel(0, i), clBlue);
        EXPECT_EQ(bmp.Pixel(3, i), clBlue);
    }
    EXPECT_EQ(bmp.Pixel(1, 1), clBlack);
    EXPECT_EQ(bmp.Pixel(2, 2), clBlack);
}

TEST_F(CanvasTest, NotXorWithTheBlackPenInvertsEveryColourBit) {
    TBitmap bmp(3, 1);
    bmp.SetPixel(0, 0, clWhite);
    bmp.SetPixel(1, 0, clNavy);
    bmp.SetPixel(2, 0, clFuchsia);
    TCanvas& canvas = bmp.Canvas();
    canvas.Pen.Color = clBlack;
    // The mode gives NOT (pen XOR pixel). A black pen is all zeros, so the result is the pixel
    // inverted: navy 00,00,80 becomes FF,FF,7F and fuchsia FF,00,FF becomes lime 00,FF,00.
    canvas.Pen.Mode = pmNotXor;
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 0);
    EXPECT_EQ(bmp.Pixel(0, 0), clBlack);
    EXPECT_EQ(bmp.Pixel(1, 0), RGB(0xFF, 0xFF, 0x7F));
    EXPECT_EQ(bmp.Pixel(2, 0), clLime);
}

// With a key kept off, an inversion that would give the key gives its stand-in; every other
// inversion, and a copy of the key itself, is as without.
TEST_F(CanvasTest, InversionKeepsOffAKeptKeyAndCopiesDoNot) {
    const KeptOffKey kept{ColorToPixel(clFuchsia), ColorToPixel(RGB(0xFE, 0x01, 0xFE))};
    struct Case {
        const char* what;
        TPoint a, b;
    };
    const Case cases[] = {
        {"a row", {0, 0}, {3, 0}},
        {"a diagonal", {0, 0}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap bmp(3, 3);
        for (int i = 0; i < 3; ++i) {
            // Pixel i lies in row 0 for the row and in row i for the diagonal. Lime is the colour
            // whose inversion is exactly the key.
            bmp.SetPixel(i, c.a.Y == c.b.Y ? 0 : i, i == 0 ? clLime : i == 1 ? clWhite : clFuchsia);
        }
        DrawOp invert;
        invert.Op = DrawOp::Line;
        invert.Mode = pmNotXor;
        invert.Pixel = ColorToPixel(clBlack);
        // Both lines end just outside the 3 x 3 bitmap, and as the end is left out, pixel 2 is the
        // last one inverted.
        invert.A = c.a;
        invert.B = c.b;
        invert.Clip = bmp.BoundsRect();
        Rasterize(invert, bmp, bmp.BoundsRect(), &kept);
        const auto at = [&](int i) { return bmp.Pixel(i, c.a.Y == c.b.Y ? 0 : i); };
        EXPECT_EQ(at(0), RGB(0xFE, 0x01, 0xFE)) << "green would have become the key";
        EXPECT_EQ(at(1), clBlack);
        EXPECT_EQ(at(2), clLime);
    }
    TBitmap bmp(2, 1);
    DrawOp fill;
    fill.Op = DrawOp::Fill;
    fill.Pixel = ColorToPixel(clFuchsia);
    fill.Area = fill.Clip = bmp.BoundsRect();
    Rasterize(fill, bmp, bmp.BoundsRect(), &kept);
    EXPECT_EQ(bmp.Pixel(1, 0), clFuchsia) << "a copy of the key stays the key";
}

TEST_F(CanvasTest, TextWithClearBrushDrawsOnlyGlyphsAndSolidBrushFillsTheCells) {
    TBitmap clear(20, 16), solid(20, 16);
    for (TBitmap* bmp : {&clear, &solid}) {
        TCanvas& canvas = bmp->Canvas();
        canvas.Brush.Color = clWhite;
        canvas.FillRect(bmp->BoundsRect());
        canvas.Font.Color = clBlack;
        canvas.Brush.Color = clFuchsia;
        // The two bitmaps get the same steps but for this style, so any difference between them
        // comes from the brush.
        canvas.Brush.Style = bmp == &clear ? bsClear : bsSolid;
        canvas.TextOut(2, 1, "-7");
    }
    const TPoint cell = clear.Canvas().TextExtent("-7");
    int glyphPixels = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inCell = x >= 2 && x < 2 + cell.X && y >= 1 && y < 1 + cell.Y;
            const TColor c = clear.Pixel(x, y);
            EXPECT_TRUE(c == clWhite || (inCell && c == clBlack)) << x << "," << y;
            // Glyph pixels are found on the clear bitmap and predict the solid one, where the same
            // places must be black and the rest of the cell fuchsia.
            glyphPixels += c == clBlack;
            // The solid brush fills the cell wherever no glyph is.
            if (inCell)
                EXPECT_EQ(solid.Pixel(x, y), c == clBlack ? clBlack : clFuchsia) << x << "," << y;
            else
                EXPECT_EQ(solid.Pixel(x, y), clWhite) << x << "," << y;
        }
    }
    // Without this, a text that drew nothing would pass every check above.
    EXPECT_GT(glyphPixels, 0);
}

// A text recorded into a display list (as every paint of a form is) is rendered once, in the
// canvas's font, and the pen ends just past it: the glyph lookup is the costly part of a text.
// (Numbers are set from their characters: see glyph_cache_test.cpp.)
TEST_F(CanvasTest, RecordedTextIsRenderedOnceInItsFontAndMovesThePenPastIt) {
    // The cache outlives a test, and a mask still in it would be served without a render, making
    // the count below wrong.
    ClearGlyphCache();
    platform.RenderedTexts.clear();
    std::vector<DrawOp> list;
    TCanvas canvas;
    canvas.BindRecorder(list, {5, 5}, {0, 0, 100, 40});
    canvas.Font.Name = "MS Gothic";
    canvas.TextOut(3, 4, "x=3");
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(platform.RenderedTexts.size(), 1u);
    // Only the font's name was set, so the height of -11 is the canvas font's default.
    EXPECT_EQ(platform.RenderedTexts[0].first, (FontSpec{FontRole::Figures, -11}));
    EXPECT_EQ(platform.RenderedTexts[0].second, "x=3");
    // Asked for after the counts are checked, so this direct render cannot disturb them.
    const TextMask mask = platform.RenderText({FontRole::Figures, -11}, "x=3").value();
    // The pen is in the canvas's own coordinates: the recorder's origin of 5, 5 is not added.
    EXPECT_EQ(canvas.PenPos(), (TPoint{3 + mask.Width, 4}));
}

} // namespace
