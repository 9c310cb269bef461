// Choosing a colour on a swatch: one dialog shared by all four, preset to what was confirmed
// last, the key colour moved off by one step, and the ruler pictures rebuilt after every release.
#include "support/QuorvelFixture.h"

using namespace ui;

namespace {

constexpr TColor kGreen = RGB(0, 0x80, 0);

class ColourChoice : public ::testing::Test {
  protected:
    ColourChoice() { run.Start(); }
    TPoint On(const TShape* swatch) const {
        return run.PaletteClientToScreen({swatch->Left() + 6, swatch->Top() + 6});
    }
    // Releases `button` on the swatch with the dialog answering `answer`.
    void Choose(const TShape* swatch, headless::ColorAnswer answer, TMouseButton button = mbLeft) {
        run.Platform.ColorAnswers.push_back(answer);
        run.Platform.Click(On(swatch), button);
    }
    const std::vector<headless::ColorDialogCall>& Calls() const {
        return run.Platform.ColorDialogCalls;
    }

    HeadlessRun run;
};

TEST_F(ColourChoice, KeyColourIsNudgedOffWhileTheDialogKeepsWhatItReturned) {
    struct Case {
        TColor chosen;
        TColor swatch;
    };
    const Case cases[] = {
        {clFuchsia, RGB(0xFE, 0x01, 0xFE)},
        {RGB(0xFE, 0x01, 0xFE), RGB(0xFE, 0x01, 0xFE)},
        {clBlack, clBlack},
        {clWhite, clWhite},
        {RGB(0xFF, 0x00, 0xFE), RGB(0xFF, 0x00, 0xFE)},
    };
    for (const Case& c : cases) {
        Choose(Form2->Shape4, c.chosen);
        EXPECT_EQ(Form2->Shape4->BrushColor(), c.swatch) << std::hex << c.chosen;
        EXPECT_EQ(Form2->ColorDialog1->Color, c.chosen) << std::hex << c.chosen;
        EXPECT_EQ(Form2->Surface().Pixel(Form2->Shape4->Left() + 6, Form2->Shape4->Top() + 6),
                  c.swatch)
            << "the swatch repaints";
        EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Pixel(100, 12), c.swatch)
            << "the thick ticks follow";
    }
    // Opened again, the dialog is preset to the key colour itself, not the nudged one.
    Choose(Form2->Shape1, clFuchsia);
    Choose(Form2->Shape1, std::nullopt);
    ASSERT_EQ(Calls().size(), std::size(cases) + 2);
    EXPECT_EQ(Calls().back().Preset, clFuchsia);
    EXPECT_EQ(KeepOffKeyColor(clFuchsia), RGB(0xFE, 0x01, 0xFE));
}

// A question that opens while the left button is held on a swatch (a close request's) takes
// the capture, as every dialog does: the release off the swatch after it no longer goes to the
// swatch, and no colour dialog opens.
TEST_F(ColourChoice, ADialogTakesTheCaptureFromAPressOnASwatch) {
    run.Platform.MessageAnswers.push_back(mrCancel);
    run.Platform.MouseDown(On(Form2->Shape2), mbLeft);
    run.PaletteWindow().RequestClose();
    ASSERT_EQ(run.Platform.MessageDialogs.size(), 1u);
    run.Platform.ColorAnswers.push_back(clRed);
    const TPoint off = run.PaletteClientToScreen({30, 12});
    run.Platform.MouseMove(off);
    run.Platform.MouseUp(off, mbLeft);
    EXPECT_TRUE(Calls().empty());
    EXPECT_NE(Form2->Shape2->BrushColor(), clRed);
}

TEST_F(ColourChoice, DialogIsPresetToTheLastConfirmationAcrossSwatches) {
    Choose(Form2->Shape1, std::nullopt);
    Choose(Form2->Shape2, kGreen);
    Choose(Form2->Shape3, std::nullopt);
    Choose(Form2->Shape4, std::nullopt);
    ASSERT_EQ(Calls().size(), 4u);
    EXPECT_EQ(Calls()[0].Preset, clBlack) << "black at first, though the swatch is navy";
    EXPECT_EQ(Calls()[1].Preset, clBlack) << "a cancel changes nothing";
    EXPECT_EQ(Calls()[2].Preset, kGreen);
    EXPECT_EQ(Calls()[3].Preset, kGreen);
    EXPECT_EQ(Form2->Shape1->BrushColor(), clNavy);
    EXPECT_EQ(Form2->Shape2->BrushColor(), kGreen);
    EXPECT_EQ(Form2->Shape3->BrushColor(), clSilver);
    EXPECT_EQ(Form2->Shape4->BrushColor(), clBlack);
}

TEST_F(ColourChoice, EveryButtonsReleaseOnASwatchOpensTheDialog) {
    Choose(Form2->Shape1, clRed, mbRight);
    EXPECT_EQ(Form2->Shape1->BrushColor(), clRed);
    Choose(Form2->Shape2, clLime, mbMiddle);
    EXPECT_EQ(Form2->Shape2->BrushColor(), clLime);
    // A left press holds the mouse: the release counts wherever it happens.
    run.Platform.ColorAnswers.push_back(kGreen);
    run.Platform.MouseDown(On(Form2->Shape3), mbLeft);
    run.Platform.MouseUp(run.PaletteClientToScreen({50, 180}), mbLeft);
    EXPECT_EQ(Form2->Shape3->BrushColor(), kGreen);
    EXPECT_EQ(Calls().size(), 3u);
    // Only the release opens it.
    run.Platform.MouseDown(On(Form2->Shape4), mbRight);
    EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(ColourChoice, CancelRebuildsPicturesIdenticalToTheOldOnes) {
    const auto oldH = Form1->Image1->Picture()->Bitmap();
    const auto oldV = Form1->Image2->Picture()->Bitmap();
    Choose(Form2->Shape2, std::nullopt);
    const auto newH = Form1->Image1->Picture()->Bitmap();
    const auto newV = Form1->Image2->Picture()->Bitmap();
    EXPECT_NE(newH, oldH) << "rebuilt";
    EXPECT_NE(newV, oldV) << "rebuilt";
    EXPECT_EQ(*newH, *oldH);
    EXPECT_EQ(*newV, *oldV);
    EXPECT_EQ(Form2->Shape2->BrushColor(), clWhite);

    // The line colour's swatch rebuilds them too, though they do not use it.
    Choose(Form2->Shape1, clRed);
    EXPECT_NE(Form1->Image1->Picture()->Bitmap(), newH);
    EXPECT_EQ(*Form1->Image1->Picture()->Bitmap(), *oldH);
}

TEST_F(ColourChoice, OverlayDrawsTheNewLineColourAtItsNextPaint) {
    run.Platform.Click(run.PaletteControlCentre("横ライン表示"));
    ASSERT_TRUE(Form2->CB1->Checked());
    run.Platform.SetCursorPos({800, 600});
    run.Tick();
    EXPECT_EQ(run.Overlay(300, 600), clNavy);

    Choose(Form2->Shape1, clFuchsia);
    run.Platform.SetCursorPos({800, 600});
    run.Tick();
    EXPECT_EQ(run.Overlay(300, 600), RGB(0xFE, 0x01, 0xFE)) << "visible, not the key";
}

// Only a release opens the dialog: a press that loses the mouse capture (another window took
// it) just ends, and a later release elsewhere is no release on the swatch.
TEST_F(ColourChoice, APressThatLosesTheCaptureOpensNoDialog) {
    run.Platform.MouseDown(On(Form2->Shape3), mbLeft);
    run.Platform.StealCapture();
    EXPECT_TRUE(Calls().empty());
    const TPoint off = run.PaletteClientToScreen({30, 12});
    run.Platform.MouseMove(off);
    run.Platform.MouseUp(off, mbLeft);
    EXPECT_TRUE(Calls().empty());
    // The swatch works as before.
    Choose(Form2->Shape3, clRed);
    EXPECT_EQ(Form2->Shape3->BrushColor(), clRed);
}

} // namespace
