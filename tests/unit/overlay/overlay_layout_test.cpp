// The overlay after start-up: its window, its children's places and z-order, and what a tick
// shows where nothing but the rulers stands.
#include "support/QuorvelFixture.h"

using namespace ui;

namespace {

TEST(OverlayLayout, CreationLaysTheRulersOutInTheLShape) {
    HeadlessRun run;
    run.Start();
    struct Expected {
        TControl* control;
        TRect bounds;
    };
    const Expected expected[] = {
        {Form1->Image2, TRect::FromSize(0, 24, 25, 1080)},
        {Form1->Image1, TRect::FromSize(24, 0, 1920, 25)},
        {Form1->PB1, TRect::FromSize(0, 0, 1920, 1080)},
        {Form1->pb3, TRect::FromSize(24, 0, 1920, 25)},
        {Form1->pb5, TRect::FromSize(0, 24, 25, 1080)},
    };
    ASSERT_EQ(Form1->ZOrder().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Form1->ZOrder()[i], expected[i].control) << "z-order place " << i;
        EXPECT_EQ(expected[i].control->BoundsRect(), expected[i].bounds)
            << expected[i].control->Name;
    }
}

TEST(OverlayLayout, WindowIsAColourKeyedStayOnTopOverlayOfTheWorkArea) {
    HeadlessRun run(ScreenOf(1024, 768, TRect{0, 40, 1024, 768}));
    run.Start();
    const auto& w = run.OverlayWindow();
    EXPECT_TRUE(w.Visible());
    EXPECT_FALSE(w.Params().ToolWindow);
    EXPECT_TRUE(w.Params().StayOnTop);
    EXPECT_EQ(w.ColorKey(), clFuchsia);
    EXPECT_EQ(w.Bounds(), (TRect{0, 40, 1024, 768}));
    // The overlay lies above the palette, which it showed first.
    ASSERT_EQ(run.Platform.Stack().size(), 2u);
    EXPECT_EQ(run.Platform.Stack().back(), &w);
    // The rulers stand at the work area's corner; the rest is the key colour.
    EXPECT_EQ(Form1->PB1->BoundsRect(), TRect::FromSize(0, 0, 1024, 728));
    EXPECT_EQ(Form1->ClientToScreen({24, 0}), (TPoint{24, 40}));
    run.Platform.SetCursorPos({1000, 700});
    run.Tick();
    EXPECT_EQ(run.Overlay(500, 400), clFuchsia);
    EXPECT_EQ(run.Overlay(124, 10), clBlack);
    EXPECT_EQ(run.Overlay(24, 24), clBlue);
}

// The overlay measures the screen's own pixels at any resolution: rulers 25 pixels thick, as long
// as the screen, at their places in the L; only its font follows the resolution, also when it
// changes while the program runs.
TEST(OverlayLayout, RulersStayInScreenPixelsAndOnlyTheFontFollowsTheResolution) {
    struct Case {
        int pixelsPerInch;
        int fontHeight;
    };
    const Case cases[] = {{96, -11}, {120, -14}, {144, -17}, {192, -22}};
    auto expectPhysicalRulers = [] {
        EXPECT_EQ(Form1->Image1->BoundsRect(), TRect::FromSize(24, 0, 1024, 25));
        EXPECT_EQ(Form1->pb3->BoundsRect(), TRect::FromSize(24, 0, 1024, 25));
        EXPECT_EQ(Form1->Image2->BoundsRect(), TRect::FromSize(0, 24, 25, 768));
        EXPECT_EQ(Form1->pb5->BoundsRect(), TRect::FromSize(0, 24, 25, 768));
        EXPECT_EQ(Form1->PB1->BoundsRect(), TRect::FromSize(0, 0, 1024, 768));
        EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Width(), 1024);
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelsPerInch << " dpi");
        auto options = ScreenOf(1024, 768);
        options.PixelsPerInch = c.pixelsPerInch;
        HeadlessRun run(options);
        run.Start();
        EXPECT_EQ(Form1->Font.Height, c.fontHeight);
        expectPhysicalRulers();
        run.Platform.ChangePixelsPerInch(c.pixelsPerInch == 96 ? 144 : 96);
        EXPECT_EQ(Form1->Font.Height, c.pixelsPerInch == 96 ? -17 : -11);
        expectPhysicalRulers();
        EXPECT_EQ(run.OverlayWindow().Bounds(), (TRect{0, 0, 1024, 768}));
    }
}

} // namespace
