// The overlay's incremental paint: whatever the user does, the frame it keeps after each paint is
// the frame a full compose of the same state gives, byte for byte; and a paint costs what
// changed, not the window's size.
#include "support/QuorvelFixture.h"

#include <random>
#include <sstream>

using namespace ui;

namespace {

// Drives the real program with random input and checks the overlay after every step.
class RandomSession {
  public:
    RandomSession(unsigned seed, headless::HeadlessPlatform::Options options)
        : FRandom(seed), FRun(options) {
        FRun.Start();
        auto paint = Form1->PB1->OnPaint;
        Form1->PB1->OnPaint = [this, paint](TObject* sender) {
            ++FPaints;
            FPainted = Inputs();
            paint(sender);
        };
        FScreen = {0, 0, options.ScreenWidth, options.ScreenHeight};
    }

    void Run(int steps) {
        for (int step = 0; step < steps; ++step) {
            FPaints = 0;
            FBefore = Form1->Surface();
            const std::string what = Step();
            FLog.push_back(what);
            if (FPaints == 0) {
                // No paint, no change: the frame still shows the state of the last paint.
                ASSERT_TRUE(Form1->Surface() == FBefore) << Trail(step);
                continue;
            }
            // A full compose can stand for the last paint only while what that paint read
            // still holds (a click meant for the palette may have landed on a ruler and
            // started and ended a drag, say). The controls' places, visibility and pictures
            // cannot have changed unpainted: every input step delivers the paints it causes.
            if (!(Inputs() == FPainted))
                continue;
            const std::string difference = DifferenceFromFullCompose();
            ASSERT_TRUE(difference.empty()) << difference << "\n" << Trail(step);
            ++FCompared;
        }
    }

    int Compared() const { return FCompared; }

  private:
    // What the overlay's paint reads besides the controls: the timer decides whether the
    // cursor is sampled and the cross-hair drawn; the palette gives the lines and their colour.
    struct PaintInputs {
        bool Timer, HorizontalLine, VerticalLine;
        TColor LineColour;
        friend bool operator==(const PaintInputs&, const PaintInputs&) = default;
    };
    static PaintInputs Inputs() {
        return {Form1->Timer1->Enabled(), Form2->CB1->Checked(), Form2->CB2->Checked(),
                Form2->Shape1->BrushColor()};
    }

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(FRandom);
    }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }

    // The overlay's frame against a full compose of the same state. The full compose samples the
    // cursor where the last paint found it (kept in overlay pixels): the mouse may have moved on
    // since.
    std::string DifferenceFromFullCompose() {
        FKept = Form1->Surface();
        const TBitmap& kept = FKept;
        const TPoint cursor = FRun.Platform.CursorPos();
        FRun.Platform.SetCursorPos(Form1->ClientToScreen(Form1->CursorPos()));
        Form1->SetComposeEverything(true);
        Form1->RepaintNow();
        Form1->SetComposeEverything(false);
        FRun.Platform.SetCursorPos(cursor);
        const TBitmap& full = Form1->Surface();
        if (kept == full)
            return {};
        std::ostringstream out;
        long long differing = 0;
        for (int y = 0; y < full.Height(); ++y) {
            for (int x = 0; x < full.Width(); ++x) {
                if (kept.Row(y)[x] == full.Row(y)[x])
                    continue;
                if (differing++ == 0)
                    out << "first at (" << x << ", " << y << "): kept " << std::hex
                        << kept.Row(y)[x] << ", full " << full.Row(y)[x] << std::dec;
            }
        }
        out << "; " << differing << " pixels differ";
        return out.str();
    }

    std::string Trail(int step) const {
        std::ostringstream out;
        out << "after step " << step << "; the last steps:";
        const std::size_t first = FLog.size() > 12 ? FLog.size() - 12 : 0;
        for (std::size_t i = first; i < FLog.size(); ++i)
            out << "\n  " << FLog[i];
        return out.str();
    }

    static std::string Describe(const char* action, TPoint p) {
        std::ostringstream out;
        out << action << " (" << p.X << ", " << p.Y << ")";
        return out.str();
    }

    TPoint Cursor() const { return FMouse; }

    // A screen point on the shown part of a ruler's paint box, if any of it is shown.
    std::optional<TPoint> PointOn(TPaintBox* ruler) {
        if (!ruler->Visible())
            return std::nullopt;
        const TRect client{0, 0, Form1->ClientWidth(), Form1->ClientHeight()};
        const TRect shown = ruler->BoundsRect().Intersect(client);
        if (shown.IsEmpty())
            return std::nullopt;
        // Mostly near the ruler's zero end, where the readout and the gap figure are.
        const int right = Chance(60) ? std::min(shown.Right, shown.Left + 60) : shown.Right;
        const int bottom = Chance(60) ? std::min(shown.Bottom, shown.Top + 60) : shown.Bottom;
        return Form1->ClientToScreen(
            {Uniform(shown.Left, right - 1), Uniform(shown.Top, bottom - 1)});
    }

    TPaintBox* SomeRuler() { return Chance(50) ? Form1->pb3 : Form1->pb5; }

    TPoint Wander() {
        const TPoint p = Cursor();
        switch (Uniform(0, 3)) {
        case 0:
            return {p.X + Uniform(-1, 1), p.Y + Uniform(-1, 1)};
        case 1:
            return {p.X + Uniform(-40, 40), p.Y + Uniform(-40, 40)};
        case 2:
            return {Uniform(-30, 90), Uniform(-30, 90)}; // about the L and the palette
        default:
            return {Uniform(FScreen.Left - 20, FScreen.Right + 20),
                    Uniform(FScreen.Top - 20, FScreen.Bottom + 20)};
        }
    }

    // Where to move the mouse during a drag: along, or so that the dragged ruler's zero end
    // comes near its place in the L beside the other ruler.
    TPoint DragTarget() {
        if (Chance(35)) {
            const bool horizontal = FDragged == Form1->pb3;
            const TPaintBox* other = horizontal ? Form1->pb5 : Form1->pb3;
            const TPoint zero = horizontal ? TPoint{other->Left() + 24, other->Top() - 24}
                                           : TPoint{other->Left() - 24, other->Top() + 24};
            const TPoint target{zero.X + Uniform(-16, 16), zero.Y + Uniform(-16, 16)};
            return Form1->ClientToScreen({target.X + FGrab.X, target.Y + FGrab.Y});
        }
        return Wander();
    }

    void Move(TPoint p) {
        FMouse = p;
        FRun.Platform.MouseMove(p);
    }

    std::string ToggleBox() {
        static const char* const boxes[] = {"CB1", "CB2", "cb3", "cb4"};
        const std::string name = boxes[Uniform(0, 3)];
        TCheckBox* box = name == "CB1"   ? Form2->CB1
                         : name == "CB2" ? Form2->CB2
                         : name == "cb3" ? Form2->cb3
                                         : Form2->cb4;
        const std::string caption = box->Caption();
        const TPoint centre = FRun.PaletteControlCentre(caption);
        if (Chance(50)) {
            FMouse = centre;
            FRun.Platform.Click(centre);
            return "click on " + name;
        }
        // The space bar toggles the box; the palette applies a ruler box at the next release.
        FRun.Platform.PressSpaceOn(caption);
        if (name == "cb3" || name == "cb4") {
            FMouse = centre;
            FRun.Platform.MouseUp(centre, mbRight);
        }
        return "space on " + name;
    }

    std::string ChangeColour() {
        static const TColor colours[] = {clFuchsia, clRed,  clLime,   clBlack,
                                         clWhite,   clNavy, clSilver, clGray};
        TShape* swatches[] = {Form2->Shape1, Form2->Shape2, Form2->Shape3, Form2->Shape4};
        TShape* swatch = swatches[Uniform(0, 3)];
        const TColor colour = Chance(20) ? RGB(static_cast<std::uint8_t>(Uniform(0, 255)),
                                               static_cast<std::uint8_t>(Uniform(0, 255)),
                                               static_cast<std::uint8_t>(Uniform(0, 255)))
                                         : colours[Uniform(0, 7)];
        FRun.Platform.ColorAnswers.assign(1, Chance(15) ? headless::ColorAnswer{}
                                                        : headless::ColorAnswer{colour});
        const TPoint centre = FRun.PaletteClientToScreen(
            {swatch->Left() + swatch->Width() / 2, swatch->Top() + swatch->Height() / 2});
        FMouse = centre;
        FRun.Platform.Click(centre);
        FRun.Platform.ColorAnswers.clear();
        std::ostringstream out;
        out << "colour " << std::hex << colour << " on " << swatch->Name;
        return out.str();
    }

    std::string Step() {
        if (FDragged != nullptr) {
            const int roll = Uniform(1, 100);
            if (roll <= 60) {
                const TPoint p = DragTarget();
                Move(p);
                return Describe("drag move to", p);
            }
            if (roll <= 75) {
                FRun.Tick(); // the timer is off while dragging: nothing may change
                return "tick while dragging";
            }
            const TPoint p = Chance(70) ? Cursor() : DragTarget();
            FMouse = p;
            FRun.Platform.MouseUp(p, mbLeft);
            FDragged = nullptr;
            return Describe("left release at", p);
        }
        const int roll = Uniform(1, 100);
        if (roll <= 30) {
            const TPoint p = Wander();
            Move(p);
            FRun.Tick();
            return Describe("move and tick at", p);
        }
        if (roll <= 45) {
            FRun.Tick();
            return "tick";
        }
        if (roll <= 55) {
            const TPoint p = Wander();
            Move(p);
            return Describe("move to", p);
        }
        if (roll <= 67) {
            TPaintBox* ruler = SomeRuler();
            const std::optional<TPoint> p = PointOn(ruler);
            if (!p)
                return "no " + ruler->Name + " to press";
            FMouse = *p;
            const TPoint client = Form1->ScreenToClient(*p);
            FRun.Platform.MouseDown(*p, mbLeft);
            if (Form1->Dragging()) {
                // The pressed ruler comes to the front.
                FDragged = static_cast<TPaintBox*>(Form1->ZOrder().back());
                FGrab = {client.X - FDragged->Left(), client.Y - FDragged->Top()};
            }
            return Describe("left press at", *p);
        }
        if (roll <= 75) {
            const std::optional<TPoint> p = PointOn(SomeRuler());
            if (!p)
                return "no ruler to right-click";
            FMouse = *p;
            FRun.Platform.MouseDown(*p, mbRight);
            // Released where it was pressed, on the other ruler, or anywhere.
            const int where = Uniform(0, 2);
            const std::optional<TPoint> other = PointOn(SomeRuler());
            const TPoint release = where == 0 || !other ? *p : where == 1 ? *other : Wander();
            FMouse = release;
            FRun.Platform.MouseUp(release, mbRight);
            return Describe("right press at", *p) + Describe(", release at", release);
        }
        if (roll <= 90)
            return ToggleBox();
        return ChangeColour();
    }

    std::mt19937 FRandom;
    HeadlessRun FRun;
    TRect FScreen;
    TPoint FMouse;
    TPaintBox* FDragged = nullptr;
    TPoint FGrab;
    int FPaints = 0;
    PaintInputs FPainted{};
    int FCompared = 0;
    TBitmap FBefore, FKept; // kept from step to step: a frame's copy costs no allocation then
    std::vector<std::string> FLog;
};

TEST(IncrementalPaint, EveryPaintLeavesTheFrameAFullComposeWouldGive) {
    struct Setting {
        unsigned Seed;
        int ScreenWidth, ScreenHeight;
        std::optional<TRect> WorkArea;
    };
    // Small screens keep the full composes cheap; a work area with a panel at the top or left
    // puts the overlay's origin off the screen's.
    const Setting settings[] = {
        {1, 640, 480, std::nullopt},           {2, 640, 480, std::nullopt},
        {3, 800, 600, TRect{0, 30, 800, 600}}, {4, 800, 600, TRect{40, 0, 800, 570}},
        {5, 480, 360, std::nullopt},           {6, 640, 480, TRect{0, 0, 600, 440}},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE("seed " + std::to_string(s.Seed));
        RandomSession session(s.Seed, ScreenOf(s.ScreenWidth, s.ScreenHeight, s.WorkArea));
        session.Run(300);
        if (HasFatalFailure())
            return;
        // The sequence really painted, and often.
        EXPECT_GT(session.Compared(), 150);
    }
}

class OverlayTickCost : public ::testing::Test {
  protected:
    OverlayTickCost() {
        run.Start();
        run.Platform.SetCursorPos({700, 500});
        run.Tick();
    }
    long long FramePixels() const { return 1LL * Form1->ClientWidth() * Form1->ClientHeight(); }

    HeadlessRun run;
};

TEST_F(OverlayTickCost, TickWithNothingChangedComposesAndPresentsNothing) {
    const auto& window = run.OverlayWindow();
    const int presents = window.Presents();
    const long long presented = window.PresentedPixels();
    const TBitmap before = Form1->Surface();
    run.Tick();
    EXPECT_EQ(Form1->LastComposedPixels(), 0);
    EXPECT_EQ(window.Presents(), presents);
    EXPECT_EQ(window.PresentedPixels(), presented);
    EXPECT_TRUE(Form1->Surface() == before);
}

TEST_F(OverlayTickCost, OnePixelMoveWithBothLinesComposesUnderTwoPercent) {
    run.Platform.PressSpaceOn(Form2->CB1->Caption());
    run.Platform.PressSpaceOn(Form2->CB2->Caption());
    run.Tick();
    ASSERT_EQ(run.Overlay(100, 500), clNavy); // both lines are on
    ASSERT_EQ(run.Overlay(700, 100), clNavy);
    const auto& window = run.OverlayWindow();
    const long long presented = window.PresentedPixels();
    run.Platform.SetCursorPos({701, 500});
    run.Tick();
    EXPECT_EQ(run.Overlay(701, 100), clNavy);
    EXPECT_GT(Form1->LastComposedPixels(), 0);
    EXPECT_LT(Form1->LastComposedPixels(), FramePixels() / 50);
    EXPECT_LT(window.PresentedPixels() - presented, FramePixels() / 50);
}

// A vertical move shifts the horizontal line to another row but only moves the gap in the
// vertical line: the vertical line's column is composed at the gap's ends, not down its length.
TEST_F(OverlayTickCost, VerticalMoveComposesTheVerticalLineOnlyAtItsGapsEnds) {
    run.Platform.PressSpaceOn(Form2->CB1->Caption());
    run.Platform.PressSpaceOn(Form2->CB2->Caption());
    run.Platform.SetCursorPos({700, 400});
    run.Tick();
    ASSERT_EQ(run.Overlay(700, 100), clNavy);
    run.Platform.SetCursorPos({700, 401});
    run.Tick();
    EXPECT_EQ(run.Overlay(100, 401), clNavy);
    EXPECT_EQ(run.Overlay(700, 401 - 26), clNavy);
    EXPECT_NE(run.Overlay(700, 401 - 25), clNavy);
    // The two rows of the horizontal line, the vertical ruler's readout and marker: well under
    // the vertical line's length.
    EXPECT_LT(Form1->LastComposedPixels(), 2LL * Form1->ClientWidth() + Form1->ClientHeight() / 4);
}

} // namespace
