// Dragging the horizontal ruler with the left button, as a person does it with the mouse: it
// follows the pointer, the grey corner-gap figure shows how far it stands from the L, dropped
// near the L it snaps back beside the vertical ruler, and it stops at the screen's left edge.
#include "OverlayE2e.h"

namespace {

using namespace e2e;

class Drag : public OverlayE2e {
  protected:
    // Presses the left button at `from`, moves through `via` and releases at the last point.
    void DragTo(int fromX, int fromY, std::initializer_list<std::pair<int, int>> via) {
        FInput->MoveTo(fromX, fromY);
        FInput->Press(1);
        for (const auto& [x, y] : via)
            FInput->MoveTo(x, y);
        FInput->Release(1);
    }
};

// The start layout as drawn: the thick tick of 100 at column 124, the vertical frame at 24.
const std::vector<ExpectedPixel> kHorizontalInTheL{
    {124, 10, kBlack}, {123, 10, kWhite}, {24, 12, kBlue}, {300, 0, kBlue}};

TEST_F(Drag, RulerFollowsThePointerShowsTheGapAndSnapsBackIntoTheL) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitForPixels(X(), kHorizontalInTheL));
    const Rect gh{124, 525, 40, 14}; // "200" at (124, 525)
    const Rect gv{25, 275, 40, 14};  // "-500" at (25, 275)
    ASSERT_FALSE(AnyOf(Grab(X(), gh), kGrey));

    // Grabbed at its (276, 12), dropped with its corner at (224, 500).
    DragTo(300, 12, {{350, 100}, {450, 300}, {500, 512}});
    EXPECT_TRUE(WaitForPixels(X(), {
                                       // the ruler at its new place
                                       {224, 500, kBlue},
                                       {324, 510, kBlack},
                                       {323, 510, kWhite},
                                       {124, 10, kBeneath},
                                       // the gap lines from the corner K = (24, 524)
                                       {24, 524, kNavy},
                                       {100, 524, kNavy},
                                       {223, 524, kNavy},
                                       {24, 25, kNavy},
                                       {24, 300, kNavy},
                                       {24, 24, kBlue},
                                   }));
    EXPECT_TRUE(WaitForColourIn(X(), gh, kGrey)) << "horizontal gap number";
    EXPECT_TRUE(WaitForColourIn(X(), gv, kGrey)) << "vertical gap number";

    // Grabbed at the same point and dropped at (30, 5): dx = 30, dy = 19, within the L's reach.
    DragTo(500, 512, {{400, 200}, {306, 17}});
    EXPECT_TRUE(WaitForPixels(X(), kHorizontalInTheL));
    EXPECT_TRUE(WaitForPixels(X(), {{224, 500, kBeneath}, {24, 300, kBlue}, {100, 524, kBeneath}}));
    EXPECT_TRUE(WaitForColourIn(X(), gh, kGrey, false));
    EXPECT_TRUE(WaitForColourIn(X(), gv, kGrey, false));
}

TEST_F(Drag, RulerStopsAtTheLeftEdge) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitForPixels(X(), kHorizontalInTheL));
    // Grabbed at its (276, 12); the pointer goes to the screen's left edge and down below the
    // palette.
    DragTo(300, 12, {{150, 40}, {0, 60}, {0, 312}});
    // Away from column 0, where the readout's marker would otherwise invert the frame.
    FInput->MoveTo(700, 600);
    EXPECT_TRUE(WaitForPixels(X(), {
                                       {0, 300, kBlue},
                                       {100, 310, kBlack},
                                       {99, 310, kWhite},
                                       {124, 310, kWhite},
                                       {124, 10, kBeneath},
                                   }));
}

} // namespace
