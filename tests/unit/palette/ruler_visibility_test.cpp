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

TEST_F(RulerVisibility, EachPanelButtonRaisesItsBevelWhileTheMouseIsOverIt) {
    const auto& help = *run.Platform.FindControl("?");
    const auto& close = *run.Platform.FindControl("x");
    struct Step {
        TPoint where;
        TBevelCut pl2, pl3;
    };
    const Step steps[] = {
        {run.PaletteControlCentre("x"), bvRaised, bvNone},
        {run.PaletteControlCentre("?"), bvNone, bvRaised},
        {run.PaletteClientToScreen({50, 120}), bvNone, bvNone},
        {run.PaletteControlCentre("?"), bvNone, bvRaised},
        {run.PaletteClientToScreen({82, 12}), bvNone, bvNone}, // between the two
    };
    for (const Step& s : steps) {
        run.Platform.MouseMove(s.where);
        EXPECT_EQ(Form2->Pl2->BevelInner(), s.pl2) << s.where.X << "," << s.where.Y;
        EXPECT_EQ(Form2->Pl3->BevelInner(), s.pl3) << s.where.X << "," << s.where.Y;
        EXPECT_EQ(close.BevelInner(), s.pl2 == bvRaised ? Bevel::Raised : Bevel::None);
        EXPECT_EQ(help.BevelInner(), s.pl3 == bvRaised ? Bevel::Raised : Bevel::None);
        EXPECT_EQ(Form2->Pl2->BevelOuter, bvNone);
        EXPECT_EQ(Form2->Pl3->BevelOuter, bvNone);
    }
}

} // namespace
