// Choosing a colour for the rulers' background in the system colour dialog, as a person does, in
// either build: a mouse release on the swatch opens the dialog, the colour is picked (one of the
// exe's basic colours, typed into the native dialog's editor) and confirmed, and the swatch and
// both rulers then show it; cancelled, they keep their white. The overlay's key colour comes
// back one step off it, so the rulers stay visible and keep the clicks that land on them.
#include "PaletteE2e.h"

#include <tuple>

namespace {

using namespace e2e;

struct Choice {
    const char* Name;
    unsigned Button; // that is released on the swatch
    Rgb Chosen;      // a basic colour of the exe's dialog
    bool Confirmed;  // with the dialog's OK, else cancelled with the colour picked
    Rgb Shown;
};

void PrintTo(const Choice& choice, std::ostream* out) {
    *out << choice.Name;
}

class Colour : public PaletteE2e,
               public ::testing::WithParamInterface<std::tuple<Build, Choice>> {};

TEST_P(Colour, ChosenBackgroundShowsOnTheSwatchAndBothRulers) {
    const auto& [build, c] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(Desktop::Options::For(build)));
    // Shape2, the rulers' background.
    const auto [swatchX, swatchY] = ControlCentre("Shape2");
    ASSERT_TRUE(WaitForPixel(X(), swatchX, swatchY, kWhite));

    ASSERT_TRUE(ChooseColour({swatchX, swatchY}, c.Chosen, c.Button, c.Confirmed));

    if (!c.Confirmed) {
        // Nothing changes: the rulers show what comes after the dialog, the marker of a move.
        FInput->MoveTo(700, 600);
        ASSERT_TRUE(WaitForPixel(X(), 700, 0, kYellow));
    }
    FInput->MoveTo(1010, 750);
    EXPECT_TRUE(WaitForPixels(X(), {
                                       {swatchX, swatchY, c.Shown},
                                       // background between the ticks of both rulers
                                       {300, 12, c.Shown},
                                       {129, 20, c.Shown},
                                       {12, 300, c.Shown},
                                       {20, 129, c.Shown},
                                       // ticks and frames as they were
                                       {124, 10, kBlack},
                                       {134, 15, kSilver},
                                       {5, 124, kBlack},
                                       {300, 0, kBlue},
                                       {0, 300, kBlue},
                                   }));
    // The rulers take their clicks; the key colour beside them passes its click on.
    FInput->Click(300, 12);
    FInput->Click(12, 300);
    FInput->Click(600, 400);
    FInput->MoveTo(1010, 750);
    EXPECT_TRUE(PollUntil([&] { return !FBeneath->Presses().empty(); }, Deadline()));
    const std::vector<WindowBeneath::Press> expected{{600, 400, 1}};
    EXPECT_EQ(FBeneath->Presses(), expected);
}

// The exe's dialog opens centred at a third of the screen's height, over whatever lies there:
// here the left end of the horizontal ruler, whose blue frame is a patch of #0000FF until the
// dialog has painted. The blue chosen is the dialog's cell, and the swatch and the rulers show
// it.
class ColourCell : public PaletteE2e {};

TEST_F(ColourCell, ChosenOverARulerFrameIsTheDialogsCell) {
    ASSERT_NO_FATAL_FAILURE(StartWithPalette());
    // Grabbed at its (276, 12) and dropped with its left end at (594, 166), 35 pixels inside the
    // dialog's right edge (the dialog lies at (395, 147), 234 x 326).
    DragTo(300, 12, {{600, 100}, {870, 178}});
    FInput->MoveTo(1010, 750);
    ASSERT_TRUE(WaitForPixels(X(), {{594, 178, kBlue}, {620, 166, kBlue}, {300, 12, kBeneath}}));

    const auto [swatchX, swatchY] = ControlCentre("Shape2");
    ASSERT_TRUE(ChooseColour({swatchX, swatchY}, kBlue));
    FInput->MoveTo(1010, 750);
    EXPECT_TRUE(WaitForPixels(X(), {{swatchX, swatchY, kBlue}, {700, 178, kBlue}}));
}

const Choice kChoices[] = {
    {"RedByALeftRelease", 1, Rgb::FromHex(0xFF0000), true, Rgb::FromHex(0xFF0000)},
    {"KeyColourByARightRelease", 3, Rgb::FromHex(0xFF00FF), true, Rgb::FromHex(0xFE01FE)},
    {"BlueCancelled", 1, Rgb::FromHex(0x0000FF), false, kWhite},
};

std::string ChoiceName(const ::testing::TestParamInfo<std::tuple<Build, Choice>>& info) {
    return std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Exe, Colour,
                         ::testing::Combine(::testing::Values(Build::Exe),
                                            ::testing::ValuesIn(kChoices)),
                         ChoiceName);
INSTANTIATE_TEST_SUITE_P(Native, Colour,
                         ::testing::Combine(::testing::Values(Build::Native),
                                            ::testing::ValuesIn(kChoices)),
                         ChoiceName);

} // namespace
