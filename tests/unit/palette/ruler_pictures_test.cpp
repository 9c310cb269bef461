// The ruler scale pictures as DrawRulers leaves them, pixel by pixel, for the screen sizes and
// colours where a tick falls under the frame, outside the picture or into the background.
#include "support/QuorvelFixture.h"

#include <memory>

using namespace ui;
using headless::HeadlessPlatform;

namespace {

struct Colours {
    TColor background = clWhite;
    TColor thin = clSilver;
    TColor thick = clBlack;
};

// The finished horizontal scale as a user sees it: a tick at every tenth column up to the
// screen's width (thick every hundredth, from row 5; thin from row 10; both to the last row),
// then the blue frame over everything. The vertical scale is the same turned through a right
// angle, so it is checked against this one with its axes swapped.
TColor ExpectedScale(int along, int across, int length, int screenLength, const Colours& c) {
    if (across == 0 || across == 24 || along == 0 || along == length - 1)
        return clBlue;
    if (along % 10 == 0 && along <= screenLength) {
        if (along % 100 == 0 && across >= 5)
            return c.thick;
        if (along % 100 != 0 && across >= 10)
            return c.thin;
    }
    return c.background;
}

// Counts the mismatches instead of reporting each, so that a fault shows as one line.
void ExpectScales(const Colours& c, int screenWidth, int screenHeight) {
    const auto h = Form1->Image1->Picture()->Bitmap();
    const auto v = Form1->Image2->Picture()->Bitmap();
    ASSERT_TRUE(h && v);
    ASSERT_EQ(h->Width(), Form1->Image1->Width());
    ASSERT_EQ(h->Height(), 25);
    ASSERT_EQ(v->Width(), 25);
    ASSERT_EQ(v->Height(), Form1->Image2->Height());
    int wrongH = 0, wrongV = 0;
    TPoint firstH{-1, -1}, firstV{-1, -1};
    for (int y = 0; y < h->Height(); ++y)
        for (int x = 0; x < h->Width(); ++x)
            if (h->Pixel(x, y) != ExpectedScale(x, y, h->Width(), screenWidth, c) && wrongH++ == 0)
                firstH = {x, y};
    for (int y = 0; y < v->Height(); ++y)
        for (int x = 0; x < v->Width(); ++x)
            if (v->Pixel(x, y) != ExpectedScale(y, x, v->Height(), screenHeight, c) &&
                wrongV++ == 0)
                firstV = {x, y};
    EXPECT_EQ(wrongH, 0) << "horizontal, first at " << firstH.X << "," << firstH.Y;
    EXPECT_EQ(wrongV, 0) << "vertical, first at " << firstV.X << "," << firstV.Y;
}

// Columns whose pixel at `row` has `colour`.
int ColumnsWith(const TBitmap& b, int row, TColor colour) {
    int n = 0;
    for (int x = 0; x < b.Width(); ++x)
        n += b.Pixel(x, row) == colour;
    return n;
}

TEST(RulerPictures, FullHdScreenWithDefaultColours) {
    HeadlessRun run(ScreenOf(1920, 1080));
    run.Start();
    ExpectScales({}, 1920, 1080);

    const TBitmap& h = *Form1->Image1->Picture()->Bitmap();
    EXPECT_EQ(h.Width(), 1920);
    EXPECT_EQ(ColumnsWith(h, 12, clBlack), 19) << "thick ticks at 100..1900";
    EXPECT_EQ(ColumnsWith(h, 12, clSilver), 172) << "thin ticks";
    for (int y = 5; y <= 23; ++y)
        EXPECT_EQ(h.Pixel(1900, y), clBlack) << y;
    EXPECT_EQ(h.Pixel(1900, 4), clWhite);
    EXPECT_EQ(h.Pixel(1910, 10), clSilver);
    EXPECT_EQ(h.Pixel(1910, 9), clWhite);
    EXPECT_EQ(h.Pixel(1910, 24), clBlue) << "the frame lies over the tick's last pixel";
    EXPECT_EQ(h.Pixel(0, 12), clBlue) << "the tick at 0 lies under the frame";
    EXPECT_EQ(h.Pixel(1919, 12), clBlue);

    const TBitmap& v = *Form1->Image2->Picture()->Bitmap();
    EXPECT_EQ(v.Height(), 1080);
    int thick = 0, thin = 0;
    for (int y = 0; y < v.Height(); ++y) {
        thick += v.Pixel(12, y) == clBlack;
        thin += v.Pixel(12, y) == clSilver;
    }
    EXPECT_EQ(thick, 10) << "thick ticks at 100..1000";
    EXPECT_EQ(thin, 97) << "thin ticks at 10..1070";
    EXPECT_EQ(v.Pixel(12, 1070), clSilver);
    EXPECT_EQ(v.Pixel(12, 1079), clBlue);
    EXPECT_EQ(v.Pixel(24, 1000), clBlue);
}

TEST(RulerPictures, ScreenWhoseLastTickIsThinAndVisible) {
    HeadlessRun run(ScreenOf(1366, 768));
    run.Start();
    ExpectScales({}, 1366, 768);
    const TBitmap& h = *Form1->Image1->Picture()->Bitmap();
    ASSERT_EQ(h.Width(), 1366);
    for (int y = 10; y <= 23; ++y)
        EXPECT_EQ(h.Pixel(1360, y), clSilver) << y;
    for (int y = 0; y < 25; ++y)
        EXPECT_EQ(h.Pixel(1365, y), clBlue) << y;
    EXPECT_EQ(h.Pixel(1364, 12), clWhite);
}

TEST(RulerPictures, TicksInTheBackgroundColourVanishAndNothingElseChanges) {
    HeadlessRun run(ScreenOf(1920, 1080));
    run.Start();
    const TBitmap before = *Form1->Image1->Picture()->Bitmap();
    Form2->Shape3->SetBrushColor(clWhite);
    Form2->DrawRulers();
    ExpectScales({clWhite, clWhite, clBlack}, 1920, 1080);
    const TBitmap& after = *Form1->Image1->Picture()->Bitmap();
    EXPECT_EQ(ColumnsWith(after, 12, clSilver), 0);
    int changed = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            changed += after.Pixel(x, y) != before.Pixel(x, y);
    EXPECT_EQ(changed, 172 * 14) << "only the visible pixels of the thin ticks";

    Form2->Shape2->SetBrushColor(clRed);
    Form2->Shape3->SetBrushColor(clSilver);
    Form2->Shape4->SetBrushColor(clRed);
    Form2->DrawRulers();
    ExpectScales({clRed, clSilver, clRed}, 1920, 1080);
}

TEST(RulerPictures, RebuildsLeaveEachImageWithOnePicture) {
    HeadlessRun run(ScreenOf(1920, 1080));
    run.Start();
    run.Tick();
    std::vector<std::weak_ptr<const TBitmap>> seen;
    for (int i = 0; i < 4; ++i) {
        seen.emplace_back(Form1->Image1->Picture()->Bitmap());
        seen.emplace_back(Form1->Image2->Picture()->Bitmap());
        Form2->DrawRulers();
        run.Tick();
    }
    // The overlay's last two paints may still refer to what they drew; one more each and only
    // the pictures the images hold are left.
    run.Tick();
    run.Tick();
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i].expired()) << "picture " << i;
    ExpectScales({}, 1920, 1080);
}

// A hidden ruler still gets its new picture, and shows it when shown again.
TEST(RulerPictures, HiddenRulerGetsTheNewPicture) {
    HeadlessRun run(ScreenOf(1920, 1080));
    run.Start();
    run.Platform.Click(run.PaletteControlCentre("横定規表示"));
    ASSERT_FALSE(Form1->Image1->Visible());
    Form2->Shape2->SetBrushColor(clLime);
    Form2->DrawRulers();
    ExpectScales({clLime, clSilver, clBlack}, 1920, 1080);
    run.Platform.Click(run.PaletteControlCentre("横定規表示"));
    run.Platform.SetCursorPos({1500, 900});
    run.Tick();
    EXPECT_EQ(run.Overlay(30, 3), clLime);
}

} // namespace
