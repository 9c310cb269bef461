// The rulers' readouts: where the number and the inverting marker land for a reading, checked
// against the scale pictures beneath, pixel by pixel.
#include "overlay/OverlayProbe.h"

#include <optional>

using namespace ui;
using namespace overlay_probe;

namespace {

bool Before(TPoint a, TPoint b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

TEST(Readout, NumberAndMarkerOverTheScale) {
    struct Case {
        const char* what;
        TPoint cursor;
        bool horizontal;
        std::string text;          // empty: nothing drawn
        TPoint textAt;             // overlay pixels
        std::optional<int> marker; // overlay column (horizontal) or row (vertical)
    };
    const Case cases[] = {
        {"horizontal, ordinary", {300, 200}, true, "276", {301, 1}, 300},
        {"horizontal, on the zero column", {24, 200}, true, "0", {25, 1}, 24},
        {"horizontal, one before the zero end", {23, 200}, true, "-1", {26, 1}, std::nullopt},
        {"horizontal, monitor on the left", {-40, 200}, true, "-64", {26, 1}, std::nullopt},
        {"horizontal, text clipped at the edge", {398, 200}, true, "374", {399, 1}, 398},
        {"horizontal, past the far end", {430, 200}, true, "", {}, std::nullopt},
        {"vertical, ordinary", {300, 200}, false, "176", {2, 201}, 200},
        {"vertical, on the zero row: \"0\" at (2, 1)", {300, 24}, false, "0", {2, 25}, 24},
        {"vertical, one before the zero end", {300, 23}, false, "-1", {2, 25}, std::nullopt},
        {"vertical, past the far end", {300, 330}, false, "", {}, std::nullopt},
    };
    HeadlessRun run(ScreenOf(400, 300));
    run.Start();
    const TRect frame = Form1->Surface().BoundsRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.Platform.SetCursorPos(c.cursor);
        run.Tick();
        TImage& image = c.horizontal ? *Form1->Image1 : *Form1->Image2;
        const TRect area = image.BoundsRect().Intersect(frame);

        std::vector<TPoint> expected;
        if (c.marker) {
            for (int i = 0; i < 25; ++i) {
                const TPoint p = c.horizontal ? TPoint{*c.marker, i} : TPoint{i, *c.marker};
                EXPECT_EQ(run.Overlay(p.X, p.Y), Inverted(ScaleAt(image, p)))
                    << "marker (" << p.X << ", " << p.Y << ")";
                expected.push_back(p);
            }
        }
        if (!c.text.empty()) {
            for (const TPoint& g : Glyphs(c.textAt, c.text)) {
                if (!area.Contains(g))
                    continue;
                EXPECT_EQ(run.Overlay(g.X, g.Y), clBlack) << "glyph (" << g.X << ", " << g.Y << ")";
                if (ScaleAt(image, g) != clBlack)
                    expected.push_back(g);
            }
        }
        std::vector<TPoint> changed = ChangedOver(image, area);
        std::sort(expected.begin(), expected.end(), Before);
        std::sort(changed.begin(), changed.end(), Before);
        EXPECT_EQ(changed, expected);
    }
}

// The cross-hair lies on the marker's own column and row; while the line paint box is above the
// scales, each marker inverts the line's pixels inside its ruler.
TEST(Readout, MarkerInvertsTheCrossHairBeneathIt) {
    HeadlessRun run(ScreenOf(400, 300));
    run.Start();
    Form2->CB1->SetChecked(true);
    Form2->CB2->SetChecked(true);
    run.Platform.SetCursorPos({300, 200});
    run.Tick();
    EXPECT_EQ(ColumnRuns(300, Inverted(kLine)), (Runs{{0, 25}}));
    EXPECT_EQ(ColumnRuns(300, kLine), (Runs{{25, 175}, {225, 300}}));
    EXPECT_EQ(RowRuns(200, Inverted(kLine)), (Runs{{0, 25}}));
    EXPECT_EQ(RowRuns(200, kLine), (Runs{{25, 275}, {325, 400}}));
}

// The overlay's client area begins at the work area's corner, which a panel at the top or the
// left moves off the screen's: the pointer's screen position is measured from there, so marker,
// reading and cross-hair stay on the pointer's own row and column.
TEST(Readout, FollowsThePointerWhenTheWorkAreaDoesNotStartAtTheScreensCorner) {
    const TRect workAreas[] = {{0, 0, 400, 300}, {0, 40, 400, 300}, {60, 0, 400, 300}};
    for (const TRect& workArea : workAreas) {
        SCOPED_TRACE(testing::Message()
                     << "work area from " << workArea.Left << ", " << workArea.Top);
        HeadlessRun run(ScreenOf(400, 300, workArea));
        run.Start();
        Form2->CB1->SetChecked(true);
        Form2->CB2->SetChecked(true);
        run.Platform.SetCursorPos({300, 200});
        run.Tick();
        const int column = 300 - workArea.Left, row = 200 - workArea.Top;
        EXPECT_EQ(Form1->CursorPos(), (TPoint{column, row}));
        // Markers invert the line inside the rulers; beyond them, the line with its gap.
        EXPECT_EQ(ColumnRuns(column, Inverted(kLine)), (Runs{{0, 25}}));
        EXPECT_EQ(ColumnRuns(column, kLine), (Runs{{25, row - 25}, {row + 25, workArea.Height()}}));
        EXPECT_EQ(RowRuns(row, Inverted(kLine)), (Runs{{0, 25}}));
        ExpectTextAt({2, row + 1}, IntToStr(row - 24), clBlack);
    }
}

} // namespace
