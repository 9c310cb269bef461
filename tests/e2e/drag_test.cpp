// Dragging the rulers with the left button, as a person does it with the mouse, in either build: a
// ruler follows the pointer, the grey corner-gap figure shows how far it stands from the L, dropped
// near the L it snaps back beside the other ruler, and it stops at the screen's left and top edges.
// A press of the right button only brings a ruler to the front.
#include "PaletteE2e.h"

namespace {

using namespace e2e;

class Drag : public PaletteE2e, public ::testing::WithParamInterface<Build> {
  protected:
    void StartHere() { ASSERT_NO_FATAL_FAILURE(Start(Desktop::Options::For(GetParam()))); }
};

INSTANTIATE_TEST_SUITE_P(Exe, Drag, ::testing::Values(Build::Exe));
INSTANTIATE_TEST_SUITE_P(Native, Drag, ::testing::Values(Build::Native));

// The start layout as drawn: the thick tick of 100 at column 124, the vertical frame at 24.
const std::vector<ExpectedPixel> kHorizontalInTheL{
    {124, 10, kBlack}, {123, 10, kWhite}, {24, 12, kBlue}, {300, 0, kBlue}};

TEST_P(Drag, RulerFollowsThePointerShowsTheGapAndSnapsBackIntoTheL) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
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

TEST_P(Drag, RulerStopsAtTheLeftEdge) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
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

// Where a ruler is dropped, as the horizontal ruler's zero end right of the vertical ruler's
// left edge (dx) and the vertical ruler's zero end below the horizontal ruler's top (dy).
struct Drop {
    bool Horizontal; // the ruler dragged; the other stays
    int Dx;
    int Dy;
    bool Snaps;
};

TEST_P(Drag, VerticalRulerFollowsThePointerAndEitherRulerSnapsOnlyWithinReach) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    Point horizontal{24, 0};
    Point vertical{0, 24};
    const auto settled = [&](std::vector<ExpectedPixel> extra = {}) {
        auto expected = RulersAt(horizontal, vertical);
        expected.insert(expected.end(), extra.begin(), extra.end());
        return Settled(*FInput, X(), expected, {{1010, 750}, {990, 730}},
                       MarkersOnInnerFrames(horizontal, vertical));
    };
    ASSERT_TRUE(settled());

    // The vertical ruler, grabbed at its (12, 276), dropped with its corner at (300, 200).
    DragTo(12, 300, {{100, 350}, {200, 420}, {312, 476}});
    vertical = {300, 200};
    ASSERT_TRUE(settled({{5, 124, kBeneath}}));

    // Horizontal drops are grabbed at the ruler's (276, 12), vertical ones at its (12, 276).
    // Each leaves the rulers otherwise than it found them, so that the screen from before the
    // drop cannot pass for its outcome.
    const Drop drops[] = {
        {true, 10, 10, true},   {true, 9, 20, false},  {true, 30, 30, true},
        {true, 31, 20, false},  {true, 20, 9, false},  {true, 20, 31, false},
        {true, 30, 10, true},   {false, 9, 20, false}, {false, 10, 10, true},
        {false, 31, 20, false}, {false, 30, 30, true}, {false, 20, 9, false},
        {false, 20, 31, false}, {false, 10, 30, true},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(::testing::Message() << (d.Horizontal ? "horizontal" : "vertical")
                                          << " ruler dropped at dx " << d.Dx << ", dy " << d.Dy);
        Point& ruler = d.Horizontal ? horizontal : vertical;
        const Point grab = d.Horizontal ? Point{276, 12} : Point{12, 276};
        const Point drop = d.Horizontal ? Point{vertical.first + d.Dx, vertical.second - d.Dy}
                                        : Point{horizontal.first - d.Dx, horizontal.second + d.Dy};
        DragTo(ruler.first + grab.first, ruler.second + grab.second,
               {{ruler.first + grab.first + 40, ruler.second + grab.second + 40},
                {drop.first + grab.first, drop.second + grab.second}});
        ruler = drop;
        if (d.Snaps)
            ruler = d.Horizontal ? Point{vertical.first + 24, vertical.second - 24}
                                 : Point{horizontal.first - 24, horizontal.second + 24};
        // Every later drop starts from where this one left the ruler.
        ASSERT_TRUE(settled());
    }
}

// With the vertical ruler at Top 15, the horizontal ruler released at Top 0 (where the top edge
// stops it) is in reach and snaps to Top -9: partly above the screen, and it stays there.
TEST_P(Drag, SnapLeavesTheHorizontalRulerPartlyAboveTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    DragTo(12, 300, {{200, 320}, {412, 291}});
    ASSERT_TRUE(Settled(*FInput, X(), RulersAt({24, 0}, {400, 15}), {{1010, 750}, {990, 730}},
                        MarkersOnInnerFrames({24, 0}, {400, 15})));

    // dx = 420 - 400 = 20, dy = 15 - 0 = 15: in reach, so Left 400 + 24, Top 15 - 24.
    DragTo(300, 12, {{500, 60}, {696, 5}});
    // Screen rows 0 to 15 show the ruler's rows 9 to 24: the ticks below their tops, then the
    // lower frame; the upper frame lies above the screen. Repainted with the readout at other
    // places, it stays there.
    const std::vector<ExpectedPixel> aboveTheScreen{
        {524, 0, kBlack},    {524, 14, kBlack},  {524, 15, kBlue},   {534, 0, kWhite},
        {534, 1, kSilver},   {534, 14, kSilver}, {574, 0, kWhite},   {574, 15, kBlue},
        {574, 16, kBeneath}, {404, 115, kWhite}, {405, 115, kBlack}, {400, 165, kBlue},
    };
    EXPECT_TRUE(Settled(*FInput, X(), aboveTheScreen, {{1010, 750}, {990, 730}, {600, 300}},
                        MarkersOnInnerFrames({424, -9}, {400, 15})));
}

// A right press on a ruler lifts it above the full-window paint box, so its picture covers the
// cross-hair line where the line runs along it; it starts no drag, and nothing moves.
TEST_P(Drag, RightPressBringsARulerToTheFrontWithoutMovingIt) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    for (const char* box : {"横ライン表示", "縦ライン表示"}) {
        const auto [x, y] = ControlCentre(box);
        FInput->Click(x, y);
    }
    // The pointer stays in the ruler's middle row or column, the line with it.
    const struct {
        bool Horizontal;
        Point Press;
        Point Release;
        Point Then[2];
        ExpectedPixel OnTheLine; // on the ruler's scale, where a cross-hair line runs along it
    } presses[] = {
        {true, {500, 12}, {600, 12}, {{700, 12}, {800, 12}}, {300, 12, kNavy}},
        {false, {12, 500}, {12, 600}, {{12, 650}, {12, 700}}, {12, 300, kNavy}},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.Horizontal ? "horizontal" : "vertical");
        FInput->MoveTo(p.Press.first, p.Press.second);
        ASSERT_TRUE(WaitForPixels(X(), {p.OnTheLine})) << "the line over the scale";
        FInput->Press(3);
        FInput->MoveTo(p.Release.first, p.Release.second);
        FInput->Release(3);
        auto expected = RulersAt({24, 0}, {0, 24});
        expected.push_back({p.OnTheLine.X, p.OnTheLine.Y, kWhite});
        // The marker of the pressed ruler, on its inner frame.
        EXPECT_TRUE(Settled(*FInput, X(), expected, {p.Then[0], p.Then[1]}, [&](Point pointer) {
            return std::vector<ExpectedPixel>{p.Horizontal
                                                  ? ExpectedPixel{pointer.first, 24, kYellow}
                                                  : ExpectedPixel{24, pointer.second, kYellow}};
        }));
    }
}

// On a scale in pure green the marker's inversion would be the overlay's key colour, which shows
// nothing and takes no click: a press on a ruler, always on its marker, would fall through to the
// window beneath. The marker is one step off the key instead, and the ruler is grabbed.
TEST_P(Drag, RulerOnPureGreenShowsItsMarkerAndIsGrabbedThere) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    constexpr Rgb kGreen = Rgb::FromHex(0x00FF00);
    constexpr Rgb kMarker = Rgb::FromHex(0xFE01FE);
    ASSERT_TRUE(ChooseColour(ControlCentre("Shape2"), kGreen));
    FInput->MoveTo(1010, 750);
    ASSERT_TRUE(WaitForPixels(X(), {{12, 300, kGreen}, {300, 12, kGreen}}));

    FInput->MoveTo(12, 300);
    EXPECT_TRUE(WaitForPixels(X(), {{12, 300, kMarker}, {2, 300, kMarker}, {24, 300, kYellow}}))
        << "the marker across the vertical ruler";
    // Grabbed at its (12, 276) and dropped 100 to the right and 50 down.
    DragTo(12, 300, {{60, 330}, {112, 350}});
    FInput->MoveTo(1010, 750);
    EXPECT_TRUE(WaitForPixels(X(), {{100, 300, kBlue}, {112, 300, kGreen}, {0, 300, kBeneath}}));
    EXPECT_TRUE(FBeneath->Presses().empty()) << FBeneath->Presses().front();
}

} // namespace
