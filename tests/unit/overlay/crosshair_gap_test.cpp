// The full-window paint: the cross-hair with its 50-pixel gap around the mouse, and the corner
// gap figure between the rulers' zero ends and their shared corner.
#include "overlay/OverlayProbe.h"

using namespace ui;
using namespace overlay_probe;

namespace {

// The tables below spell out pixel positions for this screen size, such as 375 for width - 25 and
// 275 for height - 25, so a change here means working them out again.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A ruler is a paint box lying exactly over its scale image, so both must move together. Setting
// the places directly involves no mouse release, so no snap runs: Left 18 stays 18, where a drag
// released there would end at 24.
void PlaceRuler(TControl& paintBox, TControl& image, TPoint at) {
    for (TControl* c : {&paintBox, &image}) {
        c->SetLeft(at.X);
        c->SetTop(at.Y);
    }
}

// Runs are half-open, so last - first is the pixel count: {0, 175} and {225, 400} give 175 + 175 =
// 350.
std::size_t Length(const Runs& runs) {
    std::size_t n = 0;
    for (const auto& [first, last] : runs)
        n += static_cast<std::size_t>(last - first);
    return n;
}

TEST(CrossHair, SegmentsLeaveTheGapAroundTheMouse) {
    struct Case {
        const char* what;
        bool horizontal, vertical; // CB1, CB2
        TPoint mouse;
        Runs row;    // line pixels in the mouse's row
        Runs column; // line pixels in the mouse's column
    };
    // The gap covers mouse - 25 up to but not including mouse + 25: X = 200 leaves 0 to 174 and
    // 225 to 399. At X = 25 the left part is empty, yet below 25 a single pixel stays at column 0.
    // On the right, X = 374 leaves just column 399, and from 375 on nothing is left.
    const Case cases[] = {
        {"ordinary", true, true, {200, 150}, {{0, 175}, {225, 400}}, {{0, 125}, {175, 300}}},
        {"X = 25", true, true, {25, 150}, {{50, 400}}, {{0, 125}, {175, 300}}},
        {"X < 25", true, true, {10, 150}, {{0, 1}, {35, 400}}, {{0, 125}, {175, 300}}},
        {"Y = 25", true, true, {200, 25}, {{0, 175}, {225, 400}}, {{50, 300}}},
        {"Y < 25", true, true, {200, 10}, {{0, 175}, {225, 400}}, {{0, 1}, {35, 300}}},
        {"X = width - 26", true, true, {374, 150}, {{0, 349}, {399, 400}}, {{0, 125}, {175, 300}}},
        {"X = width - 25", true, true, {375, 150}, {{0, 350}}, {{0, 125}, {175, 300}}},
        {"X past the right edge", true, true, {390, 150}, {{0, 365}}, {{0, 125}, {175, 300}}},
        {"Y = height - 25", true, true, {200, 275}, {{0, 175}, {225, 400}}, {{0, 250}}},
        {"Y near the bottom", true, true, {200, 290}, {{0, 175}, {225, 400}}, {{0, 265}}},
        {"horizontal only", true, false, {200, 150}, {{0, 175}, {225, 400}}, {}},
        {"vertical only", false, true, {200, 150}, {}, {{0, 125}, {175, 300}}},
        {"both off", false, false, {200, 150}, {}, {}},
    };
    HeadlessRun run(ScreenOf(kWidth, kHeight));
    run.Start();
    // The rulers out of the way, so that the lines are all that is drawn.
    run.Platform.Click(run.PaletteControlCentre("横定規表示"));
    run.Platform.Click(run.PaletteControlCentre("縦定規表示"));
    ASSERT_FALSE(Form1->pb3->Visible());
    ASSERT_FALSE(Form1->pb5->Visible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form2->CB1->SetChecked(c.horizontal);
        Form2->CB2->SetChecked(c.vertical);
        // The new position reaches the form with the tick, which takes the sample and repaints, so
        // the order of these two calls matters.
        run.Platform.SetCursorPos(c.mouse);
        run.Tick();
        EXPECT_EQ(Form1->CursorPos(), c.mouse);
        EXPECT_EQ(RowRuns(c.mouse.Y, kLine), c.row);
        EXPECT_EQ(ColumnRuns(c.mouse.X, kLine), c.column);
        // All other pixels must be see-through. The two lines can be subtracted separately because
        // their crossing lies inside the gap, so no pixel is counted twice: the ordinary case
        // leaves 120000 - 350 - 250 = 119400.
        EXPECT_EQ(PixelsOf(kKey).size(),
                  std::size_t{kWidth * kHeight} - Length(c.row) - Length(c.column));
    }
}

TEST(CrossHair, LineColourIsReadFromThePaletteAtEveryPaint) {
    HeadlessRun run(ScreenOf(kWidth, kHeight));
    run.Start();
    Form2->CB1->SetChecked(true);
    run.Platform.SetCursorPos({200, 150});
    // This paint uses the old colour first, so a pen colour kept from an earlier paint would show
    // up in the checks after the next tick.
    run.Tick();
    Form2->Shape1->SetBrushColor(clRed);
    run.Tick();
    // The run begins at 25 because columns 0 to 24 belong to the vertical ruler, whose marker
    // inverts the line there.
    EXPECT_EQ(RowRuns(150, clRed), (Runs{{25, 175}, {225, 400}}));
    EXPECT_TRUE(PixelsOf(kLine).empty());
}

TEST(GapFigure, StartLayoutHasNoGapLineAndNoNumber) {
    HeadlessRun run(ScreenOf(kWidth, kHeight));
    run.Start();
    // Far from the corner, so that neither readout nor marker reaches the pixels examined below.
    run.Platform.SetCursorPos({300, 200});
    run.Tick();
    EXPECT_EQ(run.Overlay(24, 24), clBlue); // K shows the scales' frames
    EXPECT_TRUE(PixelsOf(kLine).empty());
    EXPECT_TRUE(PixelsOf(kGapText).empty());
    // This block starts just beyond the 25-pixel-thick rulers, where the gap numbers would be
    // written.
    for (int y = 25; y < 60; ++y)
        for (int x = 25; x < 120; ++x)
            ASSERT_EQ(run.Overlay(x, y), kKey) << x << ", " << y;
}

struct GapCase {
    const char* what;
    TPoint horizontal, vertical; // the rulers' places
    std::vector<TPoint> line;    // every line-coloured pixel
    std::vector<std::pair<std::string, TPoint>> numbers;
};

// The end is exclusive, as in Runs: Row(24, 19, 25) covers columns 19 to 24.
std::vector<TPoint> Row(int y, int first, int last) {
    std::vector<TPoint> points;
    for (int x = first; x < last; ++x)
        points.push_back({x, y});
    return points;
}

std::vector<TPoint> Column(int x, int first, int last) {
    std::vector<TPoint> points;
    for (int y = first; y < last; ++y)
        points.push_back({x, y});
    return points;
}

// Points already in the first list are dropped, since a pixel shared by two lines, such as the
// corner (24, 24), is found once on the overlay and must be expected once.
std::vector<TPoint> Joined(std::vector<TPoint> a, const std::vector<TPoint>& b) {
    for (const TPoint& p : b)
        if (std::find(a.begin(), a.end(), p) == a.end())
            a.push_back(p);
    return a;
}

// Row by row, then left to right: the order in which PixelsOf lists its points, which the expected
// lists must match to compare equal.
bool Before(TPoint a, TPoint b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

TEST(GapFigure, LinesFromTheCornerAndGreyNumbersHalfWay) {
    // With the corner pixel at 24, a zero end at 124 reads 124 - 24 = 100, and the line has 100
    // pixels, 24 to 123. The number starts at 25 + (124 - 25) / 2 = 74, the division cutting
    // toward zero. The corner moves with the rulers: Top 50 puts it on row 74, so the vertical
    // zero end at 24 reads -50 and the text starts at 75 - 51 / 2 = 50.
    const GapCase cases[] = {
        {"horizontal ruler at Left 124", {124, 0}, {0, 24}, Row(24, 24, 124), {{"100", {74, 25}}}},
        // -7 / 2 is -3: x = 25 - 3
        {"horizontal ruler at Left 18", {18, 0}, {0, 24}, Row(24, 19, 25), {{"-6", {22, 25}}}},
        {"horizontal ruler at Top 50", {24, 50}, {0, 24}, Column(24, 25, 75), {{"-50", {25, 50}}}},
        {"vertical ruler at Top 60", {24, 0}, {0, 60}, Column(24, 24, 60), {{"36", {25, 42}}}},
        // -41 / 2 is -20: x = 65 - 20
        {"vertical ruler at Left 40", {24, 0}, {40, 24}, Row(24, 25, 65), {{"-40", {45, 25}}}},
        {"both apart",
         {124, 0},
         {0, 61},
         Joined(Row(24, 24, 124), Column(24, 24, 61)),
         {{"100", {74, 25}}, {"37", {25, 43}}}},
    };
    HeadlessRun run(ScreenOf(kWidth, kHeight));
    run.Start();
    // The cross-hair boxes are left alone, so line-coloured pixels can come from the gap figure
    // alone; the mouse stands clear of it to keep the readouts away.
    run.Platform.SetCursorPos({350, 250});
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rulers are placed in each case, as the run is shared and the last case's places
        // would otherwise remain.
        PlaceRuler(*Form1->pb3, *Form1->Image1, c.horizontal);
        PlaceRuler(*Form1->pb5, *Form1->Image2, c.vertical);
        run.Tick();

        std::vector<TPoint> line = c.line;
        std::sort(line.begin(), line.end(), Before);
        EXPECT_EQ(PixelsOf(kLine), line);

        std::vector<TPoint> glyphs;
        for (const auto& [text, at] : c.numbers) {
            ExpectTextAt(at, text, kGapText);
            glyphs = Joined(glyphs, Glyphs(at, text));
            // With the clear brush the scale shows between the glyphs (Image1 lies above Image2).
            const TRect cell = TextCell(at, text);
            for (int y = cell.Top; y < cell.Bottom; ++y) {
                for (int x = cell.Left; x < cell.Right; ++x) {
                    TImage* image = Form1->Image1->BoundsRect().Contains({x, y})   ? Form1->Image1
                                    : Form1->Image2->BoundsRect().Contains({x, y}) ? Form1->Image2
                                                                                   : nullptr;
                    // Cell pixels off both rulers have no scale to compare with and are skipped.
                    // Glyph pixels are skipped too; the exact comparison after the loop covers
                    // them.
                    if (image != nullptr && run.Overlay(x, y) != kGapText) {
                        EXPECT_EQ(run.Overlay(x, y), ScaleAt(*image, {x, y})) << x << ", " << y;
                    }
                }
            }
        }
        std::sort(glyphs.begin(), glyphs.end(), Before);
        EXPECT_EQ(PixelsOf(kGapText), glyphs);
    }
}

TEST(GapFigure, OneRulerHiddenDrawsNone) {
    for (const char* box : {"横定規表示", "縦定規表示"}) {
        SCOPED_TRACE(box);
        // A fresh run per box, because the ruler hidden in the first round would stay hidden in
        // the second.
        HeadlessRun run(ScreenOf(kWidth, kHeight));
        run.Start();
        PlaceRuler(*Form1->pb3, *Form1->Image1, {124, 0});
        PlaceRuler(*Form1->pb5, *Form1->Image2, {0, 61});
        run.Platform.SetCursorPos({350, 250});
        run.Tick();
        // Shows that the figure was there before the click, so its absence afterwards is due to
        // the hidden ruler.
        ASSERT_FALSE(PixelsOf(kGapText).empty());
        run.Platform.Click(run.PaletteControlCentre(box));
        // The click took the pointer to the palette, so it is put back before the next sample.
        run.Platform.SetCursorPos({350, 250});
        run.Tick();
        EXPECT_TRUE(PixelsOf(kLine).empty());
        EXPECT_TRUE(PixelsOf(kGapText).empty());
    }
}

// During a drag the timer is off: no sample and no cross-hair, but the gap figure follows the
// ruler, in the pen colour of the last paint before the press, and the brush stays solid in the
// key colour, so a number's cells are holes through the overlay.
TEST(GapFigure, WhileTheTimerIsOff) {
    HeadlessRun run(ScreenOf(kWidth, kHeight));
    run.Start();
    Form2->CB1->SetChecked(true);
    Form2->CB2->SetChecked(true);
    Form2->Shape1->SetBrushColor(clRed);
    run.Platform.SetCursorPos({300, 200});
    // The last paint before the press: it fixes the sample at (300, 200) and the pen at red, both
    // of which the drag must keep.
    run.Tick();
    ASSERT_FALSE(PixelsOf(clRed).empty());
    Form2->Shape1->SetBrushColor(clLime); // not read while the timer is off

    run.Platform.MouseDown({100, 10}, mbLeft); // pb3, at its (76, 10)
    ASSERT_FALSE(Form1->Timer1->Enabled());
    // The grab point stays under the mouse: 200 - 76 = 124, and 10 - 10 = 0 for the top.
    run.Platform.MouseMove({200, 10}); // Left 124
    EXPECT_EQ(Form1->pb3->Left(), 124);
    EXPECT_EQ(Form1->CursorPos(), (TPoint{300, 200}));
    std::vector<TPoint> line = Row(24, 24, 124);
    // An exact match, so it also proves that the red cross-hair has gone although both boxes are
    // still checked.
    EXPECT_EQ(PixelsOf(clRed), line);
    EXPECT_TRUE(PixelsOf(clLime).empty());
    EXPECT_TRUE(PixelsOf(kLine).empty());
    ExpectTextAt({74, 25}, "100", kGapText);
    // The readout still measures the old sample: its marker stays on overlay column 300.
    EXPECT_EQ(run.Overlay(300, 12), Inverted(ScaleAt(*Form1->Image1, {300, 12})));
    // The reading is 300 - 124 = 176, written one pixel right of the marker.
    for (const TPoint& g : Glyphs({301, 1}, "176"))
        EXPECT_EQ(run.Overlay(g.X, g.Y), clBlack);

    run.Platform.MouseMove({94, 10}); // Left 18, over the vertical ruler's corner
    ASSERT_EQ(Form1->pb3->Left(), 18);
    const std::vector<TPoint> glyphs = Glyphs({22, 25}, "-6");
    const TRect cell = TextCell({22, 25}, "-6");
    // The cell starts at column 22 and the vertical ruler reaches column 24. Without this overlap
    // the loop below could not tell a hole through the scale from an empty overlay.
    ASSERT_FALSE(cell.Intersect(Form1->Image2->BoundsRect()).IsEmpty());
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x) {
            const bool glyph =
                std::find(glyphs.begin(), glyphs.end(), TPoint{x, y}) != glyphs.end();
            // With the timer running, the scale would show between the glyphs here; now the key
            // colour must.
            EXPECT_EQ(run.Overlay(x, y), glyph ? kGapText : kKey) << x << ", " << y;
        }
}

} // namespace
