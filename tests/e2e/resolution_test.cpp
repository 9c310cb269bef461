// The program on a display of more than 96 pixels per inch (Wine's LogPixels for the exe, Xft.dpi
// for the native program), as a person sees it: the palette grown as a whole, its native controls
// in proportion, the exe's texts grown with it and cut no more than at 96; the overlay still in
// screen pixels, with rulers 25 pixels thick,
// ticks every 10 pixels, readings of the pointer's screen position and the snapping reach of 96,
// while only its numbers grow.
//
// Each resolution's tests run together on one desktop. What they compare with at 96 pixels per
// inch is measured once per run of the binary, on a desktop of that resolution, before the first
// of them starts its own.
#include "PaletteE2e.h"

#include <map>

namespace {

using namespace e2e;

// Where a text's ink lies across an area: its first and last inked columns, relative to the
// area's left.
struct Columns {
    int First = 0;
    int Last = 0;
    int Width() const { return Last - First + 1; }
};

bool InkedColumn(const Image& image, const Rect& area, int column, Rgb face) {
    for (int y = area.Y; y < area.Bottom(); ++y)
        if (image.At(area.X + column, y) != face)
            return true;
    return false;
}

// The ink of `area` from column `from` on; nothing if there is none.
std::optional<Columns> InkFrom(const Image& image, const Rect& area, Rgb face, int from = 0) {
    std::optional<Columns> ink;
    for (int c = from; c < area.Width; ++c) {
        if (!InkedColumn(image, area, c, face))
            continue;
        if (!ink)
            ink = Columns{c, c};
        ink->Last = c;
    }
    return ink;
}

// A check box's caption: the ink right of its glyph, which is the box's first inked columns.
std::optional<Columns> CaptionOf(const Image& image, const Rect& box, Rgb face) {
    int c = 0;
    while (c < box.Width && InkedColumn(image, box, c, face))
        ++c;
    if (c == 0)
        return std::nullopt; // the box is not painted yet
    return InkFrom(image, box, face, c);
}

// How a text shows: the columns its ink takes, those the whole text would take with room enough,
// and the blank columns between its last ink and what ends its room (its control's right edge,
// or a label's swatch).
struct TextInk {
    int Shown = 0;
    int Whole = 0;
    int Clear = 0;
};

std::ostream& operator<<(std::ostream& out, const TextInk& ink) {
    return out << ink.Shown << " of " << ink.Whole << " columns shown, " << ink.Clear
               << " clear after them";
}

struct Measures {
    std::map<std::string, TextInk> Texts; // by text
    int DigitHeight = 0;                  // rows of a ruler reading's ink
};

// The labels that the palette paints, each left of its swatch: the top of both at 96, where the
// swatches begin at x = 92 and the labels lie 19 rows apart.
const struct {
    const char* Caption;
    int Top;
} kLabels[] = {
    {"ラインの色", 70}, {"定規の背景色", 89}, {"定規の細線の色", 108}, {"定規の太線の色", 127}};

// What the horizontal ruler standing at (24, 0) shows `along` pixels from its zero end and
// `across` rows down from its top, where the row below it shows the window beneath; the vertical
// ruler at (0, 24) the same with columns and rows exchanged. Its ends are left out: the frame at
// the zero end, the far end beyond the screen.
Rgb RulerPixel(int along, int across) {
    if (across == 25)
        return kBeneath;
    if (across == 0 || across == 24)
        return kBlue;
    if (along % 100 == 0)
        return across >= 5 ? kBlack : kWhite;
    if (along % 10 == 0)
        return across >= 10 ? kSilver : kWhite;
    return kWhite;
}

class Resolution : public PaletteE2e, public ::testing::WithParamInterface<Desktop::Options> {
  protected:
    int Dpi() const { return GetParam().PixelsPerInch; }

    void StartHere() { ASSERT_NO_FATAL_FAILURE(StartWithPalette(GetParam())); }

    // The measures at 96 pixels per inch of the build under test (the exe's texts among them);
    // the first call measures them on a desktop of that resolution, so a test calls this before
    // it starts the program at its own.
    const Measures& At96() {
        static std::map<Build, Measures> measured;
        const Build build = GetParam().Program;
        if (!measured.contains(build)) {
            Measures here;
            StartWithPalette(Desktop::Options::For(build));
            if (!HasFatalFailure() && build == Build::Exe)
                MeasureTexts(96, here);
            if (!HasFatalFailure())
                here.DigitHeight = DigitHeight();
            // Gone before the next desktop replaces this one.
            FQuorvel = Process();
            FInput.reset();
            FBeneath.reset();
            FPaletteClientArea.reset();
            if (HasFatalFailure())
                return kNothingMeasured;
            measured[build] = here;
        }
        return measured.at(build);
    }

    // Reads each text of the palette, which is at the resolution `dpi`. All of a label that is
    // drawn shows, as the palette sizes it to its text; whether it is cut tells its growth and the
    // clear columns before its swatch.
    void MeasureTexts(int dpi, Measures& out) {
        const Rgb face = Inspector(*FDesktop).Screen().ButtonFace;
        const Rect client = FPaletteWin.Client;
        const auto controls = Controls(FPaletteWin);
        for (const auto& [caption, at96] : kCheckBoxes) {
            const WinControl* box = Captioned(controls, caption);
            ASSERT_TRUE(box) << "no check box " << caption;
            ASSERT_NO_FATAL_FAILURE(MeasureCheckBox(*box, face, client, dpi, out.Texts[caption]));
        }
        for (const auto& [caption, top] : kLabels) {
            // The label's rows down to the next one, its columns up to its swatch.
            const int swatch = ScaledTo(92, dpi);
            const Rect band{client.X, client.Y + ScaledTo(top, dpi), swatch,
                            ScaledTo(top + 19, dpi) - ScaledTo(top, dpi)};
            std::optional<Columns> ink;
            PollUntil([&] { return ink = InkFrom(Grab(X(), band), band, face); }, Deadline());
            ASSERT_TRUE(ink) << "no ink of " << caption << " in " << band;
            out.Texts[caption] = {ink->Width(), ink->Width(), swatch - 1 - ink->Last};
        }
    }

    // The rows of ink of the horizontal ruler's reading 626, at (651, 1) in the window text colour
    // (black on Windows, like the thick ticks, which it stands clear of at 624 and 724; the thin
    // ones are silver); 0 if none shows.
    int DigitHeight() {
        FInput->MoveTo(650, 450);
        const Rect number{651, 1, 50, 23};
        int top = 0, bottom = -1;
        PollUntil(
            [&] {
                const Image image = Grab(X(), {650, 0, 51, 24});
                if (image.At(650, 0) != kYellow)
                    return false;
                top = number.Bottom();
                bottom = -1;
                for (int y = number.Y; y < number.Bottom(); ++y)
                    for (int x = number.X; x < number.Right(); ++x)
                        if (image.At(x, y) == WindowText()) {
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                return bottom >= top;
            },
            Deadline());
        EXPECT_GE(bottom, top) << "no reading beside the marker at column 650";
        return std::max(0, bottom - top + 1);
    }

    // A caption that ends less than a character before the box's edge may be cut there (a whole
    // character may even be hidden behind the edge). The box is then made too narrow for any of
    // its caption, and when that shows, as wide as the palette allows: the caption that appears
    // then is whole, and cannot be the one from before.
    void MeasureCheckBox(const WinControl& box, Rgb face, const Rect& client, int dpi,
                         TextInk& out) {
        const Rect r = box.Outer;
        std::optional<Columns> shown;
        PollUntil([&] { return shown = CaptionOf(Grab(X(), r), r, face); }, Deadline());
        ASSERT_TRUE(shown) << "no caption in " << box;
        out = {shown->Width(), shown->Width(), r.Width - 1 - shown->Last};
        if (out.Clear >= ScaledTo(11, dpi))
            return;

        const Inspector inspector(*FDesktop);
        inspector.Resize(box.Handle, shown->First, r.Height);
        const Rect captionArea{r.X + shown->First, r.Y, r.Width - shown->First, r.Height};
        ASSERT_TRUE(PollUntil([&] { return !InkFrom(Grab(X(), captionArea), captionArea, face); },
                              Deadline()))
            << "the caption still shows in " << box << " made " << shown->First << " wide";

        const Rect wide{r.X, r.Y, client.Right() - r.X, r.Height};
        inspector.Resize(box.Handle, wide.Width, wide.Height);
        std::optional<Columns> whole;
        PollUntil(
            [&] {
                whole = CaptionOf(Grab(X(), wide), wide, face);
                return whole && whole->Last < wide.Width - 1;
            },
            Deadline());
        ASSERT_TRUE(whole) << "no caption in " << box << " made " << wide.Width << " wide";
        ASSERT_LT(whole->Last, wide.Width - 1)
            << box << " made " << wide.Width << " wide has no room for its whole caption";
        EXPECT_EQ(whole->First, shown->First) << box;
        out.Whole = whole->Width();
    }

    static inline const Measures kNothingMeasured{};
};

INSTANTIATE_TEST_SUITE_P(Dpi144, Resolution,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 144)));
INSTANTIATE_TEST_SUITE_P(Dpi192, Resolution,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 192)));
INSTANTIATE_TEST_SUITE_P(Native144, Resolution,
                         ::testing::Values(Desktop::Options::For(Build::Native, 144)));

// The exe's texts, measured by making its check boxes narrower and wider than laid out.
class ResolutionTexts : public Resolution {};

INSTANTIATE_TEST_SUITE_P(Dpi144, ResolutionTexts,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 144)));
INSTANTIATE_TEST_SUITE_P(Dpi192, ResolutionTexts,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 192)));

// Each text of the palette, the check boxes' captions and the labels: the whole text grows about
// as the palette does (Wine's fonts give 0.94 to 1.03 of the exact proportion here; a font left
// at its size at 96 gives 0.67 at 144), no larger part of it is cut off than at 96 (a column of
// rounding allowed), and a text that ends clear of its edge at 96 does so here too.
TEST_P(ResolutionTexts, TextsGrowWithThePaletteAndAreCutNoMoreThanAt96) {
    const Measures& reference = At96();
    ASSERT_FALSE(HasFatalFailure()) << "measuring at 96 pixels per inch";
    ASSERT_NO_FATAL_FAILURE(StartHere());
    Measures here;
    ASSERT_NO_FATAL_FAILURE(MeasureTexts(Dpi(), here));
    for (const auto& [text, at96] : reference.Texts) {
        const TextInk& ink = here.Texts.at(text);
        SCOPED_TRACE(::testing::Message() << text << ": at 96 " << at96 << "; here " << ink);
        EXPECT_GE(ink.Whole * 96 * 10, at96.Whole * Dpi() * 9) << "the text did not grow";
        // (Whole - Shown) / Whole at most (Whole96 - Shown96) / Whole96 + 1 / Whole.
        EXPECT_LE((ink.Whole - ink.Shown) * at96.Whole,
                  (at96.Whole - at96.Shown) * ink.Whole + at96.Whole)
            << "more of the text is cut off than at 96";
        if (at96.Clear > 0) {
            EXPECT_GT(ink.Clear, 0) << "the text runs into its edge";
        }
    }
}

// The check boxes stand where they are laid out (where Windows lists them; for the native
// program, the checked ones show their glyph's fill there and the others none); the panels,
// which the palette draws, show their raised edge all round their scaled places while the
// pointer is on them.
TEST_P(Resolution, PaletteAndItsControlsScaleAsAWhole) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    const Rect client = PaletteClientArea();
    EXPECT_EQ(FPaletteOuter.X, 35);
    EXPECT_EQ(FPaletteOuter.Y, 35);
    EXPECT_EQ(client.Width, Scaled(110));
    EXPECT_EQ(client.Height, Scaled(190));

    if (Program() == Build::Exe) {
        ASSERT_EQ(Inspector(*FDesktop).Screen().PixelsPerInch, Dpi())
            << "the prefix's resolution is not in effect";
        const auto controls = Controls(FPaletteWin);
        for (const auto& [caption, at96] : kCheckBoxes) {
            const WinControl* control = Captioned(controls, caption);
            ASSERT_TRUE(control) << "no check box " << caption;
            EXPECT_EQ(control->Outer, ControlPlace(caption)) << *control;
        }
    } else {
        EXPECT_TRUE(WaitForChecks(
            {{"横ライン表示", 0}, {"縦ライン表示", 0}, {"横定規表示", 1}, {"縦定規表示", 1}}));
    }
    for (const auto& [caption, at96] : kPanels) {
        SCOPED_TRACE(caption);
        const Rect panel = ControlPlace(caption);
        FInput->MoveTo(panel.X + panel.Width / 2, panel.Y + panel.Height / 2);
        std::optional<bool> raised;
        PollUntil(
            [&] {
                raised = PanelRaised(Grab(X(), panel), panel, PaletteFace());
                return raised == true;
            },
            Deadline());
        EXPECT_EQ(raised, true) << "no raised edge all round " << panel;
    }
}

// The rulers in full, from their zero ends to near the screen's edges (clear of the readouts at
// the pointer, parked at the bottom-right), then a reading at the pointer: its marker on the
// pointer's screen column and row, its number just past the marker, the number's digits grown
// as the font has (at least in proportion to their height at 96, at most with two rows of
// rounding at 96 to spare).
TEST_P(Resolution, RulersStayInScreenPixelsWhileTheirNumbersGrow) {
    const Measures& reference = At96();
    ASSERT_FALSE(HasFatalFailure()) << "measuring at 96 pixels per inch";
    ASSERT_NO_FATAL_FAILURE(StartHere());
    std::vector<std::string> wrong;
    const auto check = [&](const Image& image, int x, int y, Rgb expected) {
        if (image.At(x, y) != expected && wrong.size() < 10)
            wrong.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                            ToString(image.At(x, y)) + ", want " + ToString(expected));
    };
    PollUntil(
        [&] {
            wrong.clear();
            const Image horizontal = Grab(X(), {0, 0, 1000, 26});
            for (int x = 25; x < 1000; ++x)
                for (int y = 0; y <= 25; ++y)
                    check(horizontal, x, y, RulerPixel(x - 24, y));
            const Image vertical = Grab(X(), {0, 0, 26, 740});
            for (int y = 25; y < 740; ++y)
                for (int x = 0; x <= 25; ++x)
                    check(vertical, x, y, RulerPixel(y - 24, x));
            return wrong.empty();
        },
        Deadline());
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);

    // Readings 453 and 309, between ticks, their numbers clear of the thick ticks.
    FInput->MoveTo(477, 333);
    EXPECT_TRUE(WaitForPixels(X(), {{477, 0, kYellow},
                                    {477, 12, kBlack},
                                    {477, 24, kYellow},
                                    {476, 12, kWhite},
                                    {0, 333, kYellow},
                                    {12, 333, kBlack},
                                    {24, 333, kYellow},
                                    {12, 332, kWhite}}));
    EXPECT_TRUE(WaitForColourIn(X(), {478, 1, 40, 4}, WindowText())) << "horizontal number";
    EXPECT_FALSE(AnyOf(Grab(X(), {437, 1, 40, 4}), WindowText())) << "text before the marker";
    EXPECT_TRUE(WaitForColourIn(X(), {1, 334, 23, 16}, WindowText())) << "vertical number";
    EXPECT_FALSE(AnyOf(Grab(X(), {1, 300, 4, 33}), WindowText())) << "text above the marker";

    const int digits = DigitHeight();
    EXPECT_GE(digits * 96, reference.DigitHeight * Dpi())
        << "digits " << digits << " rows high, at 96 " << reference.DigitHeight;
    EXPECT_LE(digits * 96, (reference.DigitHeight + 2) * Dpi())
        << "digits " << digits << " rows high, at 96 " << reference.DigitHeight;
}

// A drag moves a ruler by the pointer's screen pixels, and the rulers snap within 10 to 30
// screen pixels of the L, as at 96: a drop 31 pixels right of the other ruler stays, one 10
// pixels right and 10 down snaps (with the reach scaled to 15 to 45, both would go the other
// way).
TEST_P(Resolution, RulerDragAndSnapGoByScreenPixels) {
    ASSERT_NO_FATAL_FAILURE(StartHere());
    Point horizontal{24, 0};
    Point vertical{0, 24};
    const auto settled = [&] {
        return Settled(*FInput, X(), RulersAt(horizontal, vertical), {{1010, 750}, {990, 730}},
                       MarkersOnInnerFrames(horizontal, vertical));
    };
    ASSERT_TRUE(settled());

    // The vertical ruler, grabbed at its (12, 276), dropped with its corner at (300, 200).
    DragTo(12, 300, {{100, 350}, {200, 420}, {312, 476}});
    vertical = {300, 200};
    ASSERT_TRUE(settled()) << "after the drag";

    // The horizontal ruler, grabbed at its (276, 12): dx = 31, dy = 20, out of reach.
    DragTo(300, 12, {{340, 52}, {331 + 276, 180 + 12}});
    horizontal = {331, 180};
    ASSERT_TRUE(settled()) << "after a drop out of reach";

    // dx = 10, dy = 10: it snaps into the L beside the vertical ruler.
    DragTo(331 + 276, 180 + 12, {{600, 250}, {310 + 276, 190 + 12}});
    horizontal = {324, 176};
    EXPECT_TRUE(settled()) << "after a drop within reach";
}

} // namespace
