// The palette's own controls under a person's hands, in either build: the raised edge that "?" and
// "x" show while the pointer is on them, the keyboard on the check boxes (Tab in their order, Space
// toggles the focused one, while a ruler follows its box only at a mouse release on it), and a
// hidden ruler, whose place lets clicks through.
#include "PaletteE2e.h"

namespace {

using namespace e2e;

class PaletteControls : public PaletteE2e, public ::testing::WithParamInterface<Build> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWithPalette(Desktop::Options::For(GetParam())));
    }

    // Whether the 20 x 20 panel at `corner` (client pixels) shows its raised edge.
    std::optional<bool> Raised(const Image& image, Point corner, Rgb face) {
        const auto [x, y] = PaletteClient(corner.first, corner.second);
        return PanelRaised(image, {x, y, 20, 20}, face);
    }
};

INSTANTIATE_TEST_SUITE_P(Exe, PaletteControls, ::testing::Values(Build::Exe));
INSTANTIATE_TEST_SUITE_P(Native, PaletteControls, ::testing::Values(Build::Native));

TEST_P(PaletteControls, PanelsRaiseTheirEdgeEachWhileThePointerIsOnIt) {
    const Point help{59, 3}, close{85, 3};
    // The palette's own colour, left of "?", once the palette has painted.
    const auto [faceX, faceY] = PaletteClient(40, 13);
    const Rgb face = PaletteFace();
    ASSERT_TRUE(WaitForPixel(X(), faceX, faceY, face));
    const struct {
        const char* Pointer;
        Point At;
        bool HelpRaised;
        bool CloseRaised;
    } steps[] = {
        {"on \"?\"", PaletteClient(69, 13), true, false},
        {"from \"?\" onto \"x\"", PaletteClient(95, 13), false, true},
        {"off \"x\" onto the palette", PaletteClient(40, 100), false, false},
        {"on \"?\" again", PaletteClient(69, 13), true, false},
        {"off the palette", {600, 400}, false, false},
    };
    const auto [panelsX, panelsY] = PaletteClient(help.first, help.second);
    const Rect panels{panelsX, panelsY, close.first + 20 - help.first, 20};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Pointer);
        FInput->MoveTo(s.At.first, s.At.second);
        std::optional<bool> helpRaised, closeRaised;
        const bool shown = PollUntil(
            [&] {
                const Image image = Grab(X(), panels);
                helpRaised = Raised(image, help, face);
                closeRaised = Raised(image, close, face);
                return helpRaised == s.HelpRaised && closeRaised == s.CloseRaised;
            },
            Deadline());
        EXPECT_TRUE(shown) << "\"?\" " << (helpRaised ? *helpRaised ? "raised" : "flat" : "other")
                           << ", \"x\" "
                           << (closeRaised ? *closeRaised ? "raised" : "flat" : "other");
    }
}

TEST_P(PaletteControls, TabAndSpaceToggleTheBoxesInTheirOrderButRulersFollowOnlyAMouseRelease) {
    std::map<std::string, int> states{
        {"横ライン表示", 0}, {"縦ライン表示", 0}, {"横定規表示", 1}, {"縦定規表示", 1}};
    ASSERT_TRUE(WaitForChecks(states));
    // A click on the caption makes the exe's palette the active window; the native program's
    // has no caption without a window manager, which would give it the keyboard focus.
    if (Program() == Build::Exe) {
        const auto [captionX, captionY] = PaletteCaption();
        FInput->Click(captionX, captionY);
    }
    ASSERT_TRUE(FInput->Focus(FPalette->Id));
    for (const char* box : {"縦ライン表示", "横ライン表示", "横定規表示", "縦定規表示"}) {
        SCOPED_TRACE(box);
        FInput->TapKey(XK_Tab);
        FInput->TapKey(XK_space);
        states[box] ^= 1;
        EXPECT_TRUE(WaitForChecks(states));
    }
    // Both ruler boxes are unchecked, but both rulers still show, with their readout markers
    // inverting the frame under the cross-hair lines, which follow their boxes at once.
    constexpr Rgb kInvertedNavy = Rgb::FromHex(0xFFFF7F);
    FInput->MoveTo(600, 400);
    EXPECT_TRUE(WaitForPixels(
        X(),
        {{600, 0, kInvertedNavy}, {0, 400, kInvertedNavy}, {524, 10, kBlack}, {5, 524, kBlack}}));

    // A right-button release toggles no box but brings its ruler into line.
    const auto [hx, hy] = PaletteClient(56, 154); // 横定規表示, cb3
    const auto [vx, vy] = PaletteClient(56, 177); // 縦定規表示, cb4
    FInput->Click(hx, hy, 3);
    FInput->MoveTo(600, 400);
    EXPECT_TRUE(WaitForPixels(X(), {{524, 10, kBeneath}, {5, 524, kBlack}}));
    FInput->Click(vx, vy, 3);
    FInput->MoveTo(600, 400);
    EXPECT_TRUE(WaitForPixels(X(), {{524, 10, kBeneath}, {5, 524, kBeneath}}));
    EXPECT_TRUE(WaitForChecks(states));
}

TEST_P(PaletteControls, HiddenRulerLetsClicksThroughToTheWindowBeneath) {
    const auto [boxX, boxY] = PaletteClient(56, 154); // 横定規表示
    FInput->Click(boxX, boxY);
    FInput->MoveTo(1010, 750);
    ASSERT_TRUE(WaitForPixels(X(), {{524, 10, kBeneath}, {5, 524, kBlack}}));

    // Where the horizontal ruler was, then on the vertical ruler, which keeps its click; X
    // delivers presses in order, so the second click has had its chance once the third arrives.
    FInput->Click(524, 10);
    FInput->Click(5, 524);
    FInput->Click(700, 500);
    FInput->MoveTo(1010, 750);
    EXPECT_TRUE(PollUntil([&] { return FBeneath->Presses().size() >= 2; }, Deadline()));
    const std::vector<WindowBeneath::Press> expected{{524, 10, 1}, {700, 500, 1}};
    EXPECT_EQ(FBeneath->Presses(), expected);
}

} // namespace
