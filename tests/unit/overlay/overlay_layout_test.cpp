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

TEST(OverlayLayout, OverlayFontFollowsTheDisplayResolutionAndThePaletteKeepsItsPixels) {
    struct Case {
        int pixelsPerInch;
        int overlayHeight;
    };
    for (const Case c : {Case{96, -11}, Case{120, -14}, Case{144, -17}}) {
        headless::HeadlessPlatform::Options options;
        options.PixelsPerInch = c.pixelsPerInch;
        HeadlessRun run(options);
        run.Start();
        EXPECT_EQ(Form1->Font.Height, c.overlayHeight) << c.pixelsPerInch;
        EXPECT_EQ(Form2->Font.Height, -11) << c.pixelsPerInch;
        EXPECT_EQ(Form2->ClientWidth(), 110) << c.pixelsPerInch;
    }
}

} // namespace
