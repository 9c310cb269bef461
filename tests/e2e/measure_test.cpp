// Live measurement on the real program, in either build: each ruler's inverting marker and number
// follow the pointer, also while a dialog of the palette is open, a reading above the vertical
// ruler's zero end shows at that end, and the cross-hair check boxes draw and take away the navy
// lines with their gap around the pointer; below a panel at the top of the screen, markers and
// lines stay on the pointer's screen row. What another window uncovers of a ruler while the
// overlay keeps repainting shows again.
#include "PaletteE2e.h"
#include "PointerMover.h"
#include "WindowBeneath.h"

namespace {

using namespace e2e;

class Measure : public PaletteE2e, public ::testing::WithParamInterface<Build> {
  protected:
    void StartHere() { ASSERT_NO_FATAL_FAILURE(Start(Desktop::Options::For(GetParam()))); }
};

INSTANTIATE_TEST_SUITE_P(Exe, Measure, ::testing::Values(Build::Exe));
INSTANTIATE_TEST_SUITE_P(Native, Measure, ::testing::Values(Build::Native));

TEST_P(Measure, MarkersInvertTheScaleAndNumbersFollowThePointer) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    // Places whose marker column and row fall between ticks (white under the marker) and whose
    // numbers stand clear of the thick black ticks.
    const struct { int X, Y; } places[] = {{290, 200}, {650, 450}, {470, 333}};
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << "pointer at " << p.X << ", " << p.Y);
        FInput->MoveTo(p.X, p.Y);
        EXPECT_TRUE(WaitForPixels(X(), {
                                           // horizontal marker: column X, frame and scale inverted
                                           {p.X, 0, kYellow},
                                           {p.X, 12, kBlack},
                                           {p.X, 24, kYellow},
                                           {p.X - 1, 12, kWhite},
                                           // vertical marker: row Y
                                           {0, p.Y, kYellow},
                                           {12, p.Y, kBlack},
                                           {24, p.Y, kYellow},
                                           {12, p.Y - 1, kWhite},
                                       }));
        // The numbers begin just past the markers, in the window text colour above the ticks.
        EXPECT_TRUE(WaitForColourIn(X(), {p.X + 1, 1, 24, 9}, WindowText())) << "horizontal number";
        EXPECT_FALSE(AnyOf(Grab(X(), {p.X - 25, 1, 24, 4}), WindowText()))
            << "text before the marker";
        EXPECT_TRUE(WaitForColourIn(X(), {1, p.Y + 1, 9, 13}, WindowText())) << "vertical number";
    }
}

// Above the vertical ruler's zero end the reading is negative: its number stands at the zero
// end, (2, 1) of the ruler, and its marker is clipped away.
TEST_P(Measure, NegativeVerticalReadingShowsAtTheZeroEnd) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    const Rect zeroEnd{1, 25, 9, 12};
    FInput->MoveTo(600, 400);
    ASSERT_TRUE(WaitForPixels(X(), {{12, 400, kBlack}, {600, 12, kBlack}}));
    EXPECT_TRUE(WaitForColourIn(X(), zeroEnd, WindowText(), false));

    FInput->MoveTo(600, 10);
    EXPECT_TRUE(WaitForColourIn(X(), zeroEnd, WindowText()));
    // No marker: not in the ruler's rows, nor inverting the key colour above it (that would
    // show green).
    EXPECT_TRUE(WaitForPixels(X(), {{12, 400, kWhite}, {12, 10, kBeneath}}));
}

TEST_P(Measure, CrossHairCheckBoxesDrawTheLinesWithTheirGap) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    const auto [hx, hy] = ControlCentre("横ライン表示");
    const auto [vx, vy] = ControlCentre("縦ライン表示");
    FInput->Click(hx, hy);
    FInput->Click(vx, vy);

    FInput->MoveTo(500, 400);
    const std::vector<ExpectedPixel> lines{
        // the horizontal line in row 400, free from column 475 to 524
        {100, 400, kNavy},
        {474, 400, kNavy},
        {475, 400, kBeneath},
        {500, 400, kBeneath},
        {524, 400, kBeneath},
        {525, 400, kNavy},
        {1000, 400, kNavy},
        // the vertical line in column 500, free from row 375 to 424
        {500, 100, kNavy},
        {500, 374, kNavy},
        {500, 375, kBeneath},
        {500, 424, kBeneath},
        {500, 425, kNavy},
        {500, 700, kNavy},
        // where they cross a ruler, its marker inverts them
        {500, 12, Rgb::FromHex(0xFFFF7F)},
        {12, 400, Rgb::FromHex(0xFFFF7F)},
    };
    EXPECT_TRUE(WaitForPixels(X(), lines)) << "after checking both boxes";

    FInput->Click(hx, hy);
    FInput->Click(vx, vy);
    FInput->MoveTo(500, 400);
    EXPECT_TRUE(WaitForPixels(
        X(),
        {{100, 400, kBeneath}, {1000, 400, kBeneath}, {500, 100, kBeneath}, {500, 700, kBeneath}}))
        << "after unchecking both boxes";
}

// The dialogs are modal: the palette and the overlay take no input while one is open, but the
// overlay's timer goes on and its readouts follow the pointer.
TEST_P(Measure, MarkersFollowThePointerWhileADialogIsOpen) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    const struct {
        const char* Dialog;
        Point OpenedBy; // in the palette's client area
    } dialogs[] = {{"colour dialog, from the background swatch", {98, 95}},
                   {"usage message, from \"?\"", {69, 13}}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.Dialog);
        const auto dialog = ClickForNewWindow(PaletteClient(d.OpenedBy.first, d.OpenedBy.second));
        ASSERT_TRUE(dialog) << "no dialog:" << ShownText();
        // Clear of the dialog, which stands in the middle of the screen, and of the palette.
        EXPECT_TRUE(MarkersFollowThePointerTo(290, 600));
        EXPECT_TRUE(MarkersFollowThePointerTo(730, 660));
        ASSERT_TRUE(PressKeyIn(*dialog, XK_Escape));
        ASSERT_TRUE(WaitUntilGone(*dialog));
    }
}

// Another program's window lies over part of the horizontal ruler and goes, five times, while the
// pointer keeps moving elsewhere, so that the overlay repaints its readouts at each tick meanwhile:
// each time, what the window uncovered shows the ruler again as it was before.
TEST_P(Measure, WhatAWindowUncoversOfARulerWhileThePointerMovesShowsAgain) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    // Ticks and numbers of the scale only: the pointer's marker and number stay right of it.
    const Rect covered{300, 0, 100, 25};
    const Rgb cover = Rgb::FromHex(0xE03030);
    FInput->MoveTo(700, 500);
    ASSERT_TRUE(WaitForPixels(X(), {{700, 12, kBlack}, {12, 500, kBlack}}));
    const Image ruler = Grab(X(), covered);
    PointerMover mover(FDesktop->DisplayName(), {600, 300, 300, 300});
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Shown over the ruler (the constructor waits for its colour there), then destroyed.
        { WindowBeneath above(FDesktop->DisplayName(), covered, cover); }
        Image last = Grab(X(), covered);
        EXPECT_TRUE(PollUntil(
            [&] {
                last = Grab(X(), covered);
                return last == ruler;
            },
            Deadline()))
            << (AnyOf(last, cover) ? "the window's pixels stayed on the ruler"
                                   : "the ruler shows otherwise than before");
    }
    EXPECT_GT(mover.Moves(), 0);
}

// A panel takes the top 40 rows, so the overlay's client area starts at screen (0, 40). The
// pointer's screen row Y is then overlay row Y - 40: the vertical ruler, whose zero end is
// overlay row 24 (screen row 64), reads Y - 64 with its marker on screen row Y, and the
// horizontal cross-hair runs along screen row Y.
class MeasureBelowAPanel : public PaletteE2e, public ::testing::WithParamInterface<Build> {};

INSTANTIATE_TEST_SUITE_P(Exe, MeasureBelowAPanel, ::testing::Values(Build::Exe));
INSTANTIATE_TEST_SUITE_P(Native, MeasureBelowAPanel, ::testing::Values(Build::Native));

TEST_P(MeasureBelowAPanel, MarkersAndCrossHairLieOnThePointersScreenRow) {
    Desktop::Options panel = Desktop::Options::For(GetParam());
    panel.WorkArea = Rect{0, 40, 1024, 728};
    ASSERT_NO_FATAL_FAILURE(StartWithPalette(panel));
    if (Program() == Build::Exe) {
        ASSERT_EQ(Inspector(*FDesktop).Screen().WorkArea, *panel.WorkArea)
            << "Wine's session did not take the panel's work area";
    }

    // Readings 336 and 265 on the vertical ruler, 576 and 446 on the horizontal one: between
    // ticks (a row or column either side too), and clear of the thick ticks beside the numbers.
    const struct { int X, Y; } places[] = {{600, 400}, {470, 329}};
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << "pointer at " << p.X << ", " << p.Y);
        FInput->MoveTo(p.X, p.Y);
        EXPECT_TRUE(WaitForPixels(X(), {
                                           // vertical marker: screen row Y
                                           {0, p.Y, kYellow},
                                           {12, p.Y, kBlack},
                                           {24, p.Y, kYellow},
                                           {12, p.Y - 1, kWhite},
                                           {12, p.Y + 1, kWhite},
                                           // horizontal marker: column X, rows 40 to 64
                                           {p.X, 40, kYellow},
                                           {p.X, 52, kBlack},
                                           {p.X, 64, kYellow},
                                       }));
        EXPECT_TRUE(WaitForColourIn(X(), {1, p.Y + 1, 9, 13}, WindowText())) << "vertical number";
    }

    const auto [hx, hy] = ControlCentre("横ライン表示");
    FInput->Click(hx, hy);
    FInput->MoveTo(600, 400);
    EXPECT_TRUE(WaitForPixels(X(),
                              {
                                  // the horizontal line in screen row 400, free from
                                  // column 575 to 624
                                  {100, 400, kNavy},
                                  {574, 400, kNavy},
                                  {575, 400, kBeneath},
                                  {624, 400, kBeneath},
                                  {625, 400, kNavy},
                                  {1000, 400, kNavy},
                                  // inverted by the marker where it crosses the ruler
                                  {12, 400, Rgb::FromHex(0xFFFF7F)},
                                  {100, 440, kBeneath},
                              }))
        << "the cross-hair line";
}

} // namespace
