// The ruler check boxes and the hover bevel of the two panel buttons. A ruler follows its box
// only when a mouse button is released on the box, whatever the button.
#include "support/QuorvelFixture.h"

using namespace ui;

namespace {

constexpr const char* kHorizontalBox = "横定規表示";
constexpr const char* kVerticalBox = "縦定規表示";

class RulerVisibility : public ::testing::Test {
  protected:
    RulerVisibility() {
        run.Start();
        run.Platform.SetCursorPos({1500, 900});
        run.Tick();
    }
    bool HorizontalShown() const { return Form1->Image1->Visible() && Form1->pb3->Visible(); }
    bool HorizontalHidden() const { return !Form1->Image1->Visible() && !Form1->pb3->Visible(); }
    bool VerticalShown() const { return Form1->Image2->Visible() && Form1->pb5->Visible(); }
    bool VerticalHidden() const { return !Form1->Image2->Visible() && !Form1->pb5->Visible(); }
    TPoint Box(const char* caption) const { return run.PaletteControlCentre(caption); }

    HeadlessRun run;
};

TEST_F(RulerVisibility, LeftClickTogglesTheBoxThenHidesAndShowsPictureAndReadout) {
    run.Platform.Click(Box(kHorizontalBox));
    EXPECT_FALSE(Form2->cb3->Checked());
    EXPECT_TRUE(HorizontalHidden());
    EXPECT_TRUE(VerticalShown());
    run.Tick();
    EXPECT_EQ(run.Overlay(124, 10), clFuchsia) << "the thick tick at 100 is gone";
    EXPECT_EQ(run.Overlay(10, 124), clBlack) << "the vertical ruler stays";

    run.Platform.Click(Box(kHorizontalBox));
    EXPECT_TRUE(Form2->cb3->Checked());
    EXPECT_TRUE(HorizontalShown());
    run.Tick();
    EXPECT_EQ(run.Overlay(124, 10), clBlack);

    run.Platform.Click(Box(kVerticalBox));
    EXPECT_FALSE(Form2->cb4->Checked());
    EXPECT_TRUE(VerticalHidden());
    EXPECT_TRUE(HorizontalShown());
    run.Tick();
    EXPECT_EQ(run.Overlay(10, 124), clFuchsia);
}

TEST_F(RulerVisibility, SpaceBarChangesTheBoxOnlyUntilAnyButtonIsReleasedOnIt) {
    run.Platform.PressSpaceOn(kVerticalBox);
    EXPECT_FALSE(Form2->cb4->Checked());
    EXPECT_TRUE(VerticalShown());

    // A right-button release toggles nothing and brings the ruler into line with the box.
    run.Platform.Click(Box(kVerticalBox), mbRight);
    EXPECT_FALSE(Form2->cb4->Checked());
    EXPECT_TRUE(VerticalHidden());

    run.Platform.PressSpaceOn(kVerticalBox);
    EXPECT_TRUE(Form2->cb4->Checked());
    EXPECT_TRUE(VerticalHidden());
    run.Platform.Click(Box(kVerticalBox), mbMiddle);
    EXPECT_TRUE(Form2->cb4->Checked());
    EXPECT_TRUE(VerticalShown());
}

TEST_F(RulerVisibility, LeftPressReleasedOutsideTogglesNothingAndAppliesTheBoxAsItIs) {
    const TPoint outside = run.PaletteClientToScreen({50, 120});
    run.Platform.MouseDown(Box(kHorizontalBox), mbLeft);
    run.Platform.MouseUp(outside, mbLeft);
    EXPECT_TRUE(Form2->cb3->Checked());
    EXPECT_TRUE(HorizontalShown());

    // Out of line after the space bar: the release outside applies the box's own state.
    run.Platform.PressSpaceOn(kHorizontalBox);
    run.Platform.MouseDown(Box(kHorizontalBox), mbLeft);
    run.Platform.MouseUp(outside, mbLeft);
    EXPECT_FALSE(Form2->cb3->Checked());
    EXPECT_TRUE(HorizontalHidden());
}

// The palette draws each panel's edge: the highlight at its top and left, the shadow at its
// bottom and right, or nothing but its face. The mouse leaves a panel onto the palette, onto a
// check box (a window of its own) and off the palette.
TEST_F(RulerVisibility, EachPanelButtonRaisesItsBevelWhileTheMouseIsOverIt) {
    const auto edge = [](const TPanel& panel) {
        const TBitmap& frame = Form2->Surface();
        const TColor top = frame.Pixel(panel.Left() + 10, panel.Top());
        const TColor left = frame.Pixel(panel.Left(), panel.Top() + 10);
        const TColor bottom = frame.Pixel(panel.Left() + 10, panel.Top() + 19);
        const TColor right = frame.Pixel(panel.Left() + 19, panel.Top() + 10);
        const TColor face = ColorToRGB(clBtnFace);
        if (top == face && left == face && bottom == face && right == face)
            return bvNone;
        EXPECT_EQ(top, ColorToRGB(clBtnHighlight)) << panel.Name;
        EXPECT_EQ(left, ColorToRGB(clBtnHighlight)) << panel.Name;
        EXPECT_EQ(bottom, ColorToRGB(clBtnShadow)) << panel.Name;
        EXPECT_EQ(right, ColorToRGB(clBtnShadow)) << panel.Name;
        return bvRaised;
    };
    struct Step {
        const char* where;
        TPoint at;
        TBevelCut pl2, pl3;
    };
    const Step steps[] = {
        {"on x", run.PaletteControlCentre("x"), bvRaised, bvNone},
        {"on ?", run.PaletteControlCentre("?"), bvNone, bvRaised},
        {"on the palette", run.PaletteClientToScreen({50, 120}), bvNone, bvNone},
        {"on ? again", run.PaletteControlCentre("?"), bvNone, bvRaised},
        {"between the two", run.PaletteClientToScreen({82, 12}), bvNone, bvNone},
        {"on x again", run.PaletteControlCentre("x"), bvRaised, bvNone},
        {"on a check box", run.PaletteControlCentre("横ライン表示"), bvNone, bvNone},
        {"on ? once more", run.PaletteControlCentre("?"), bvNone, bvRaised},
        {"off the palette", {1500, 900}, bvNone, bvNone},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        run.Platform.MouseMove(s.at);
        run.Platform.DeliverPaints();
        EXPECT_EQ(Form2->Pl2->BevelInner(), s.pl2);
        EXPECT_EQ(Form2->Pl3->BevelInner(), s.pl3);
        EXPECT_EQ(edge(*Form2->Pl2), s.pl2);
        EXPECT_EQ(edge(*Form2->Pl3), s.pl3);
        EXPECT_EQ(Form2->Pl2->BevelOuter, bvNone);
        EXPECT_EQ(Form2->Pl3->BevelOuter, bvNone);
    }
}

} // namespace
