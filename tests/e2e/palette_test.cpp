// The palette's swatches, its close button and its staying on the screen, in either build: the
// system colour dialog that a swatch opens and that Escape cancels, the "確認" question that "x"
// asks, and the edges that a caption drag (or, with nothing to drag it by, a move that the
// desktop asks for) cannot push the palette past.
#include "PaletteE2e.h"

#include <X11/keysym.h>
#include <algorithm>

namespace {

using namespace e2e;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class Palette : public PaletteE2e, public ::testing::WithParamInterface<Desktop::Options> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartWithPalette(GetParam())); }

    // A point of the palette's layout, in client pixels at 96 pixels per inch, on the screen.
    Point ScaledClient(int x, int y) { return PaletteClient(Scaled(x), Scaled(y)); }

    // The palette's outer place, once it has settled at `expected` (or the last one seen).
    Rect SettledPalette(int expectedX, int expectedY) {
        Rect last;
        PollUntil(
            [&] {
                const auto w =
                    FindWindow(X(), [&](const XWindow& c) { return c.Id == FPalette->Id; });
                if (w)
                    last = w->Geometry;
                return w && last.X == expectedX && last.Y == expectedY;
            },
            Deadline());
        return last;
    }

    // Whether a box stands where it is centred across the screen, and a third of the free
    // height above it (the exe's colour dialog) or half of it.
    static ::testing::AssertionResult Centred(const Rect& outer, int byPartsOfHeight) {
        if (std::abs(outer.X - (kScreenWidth - outer.Width) / 2) <= 1 &&
            std::abs(outer.Y - (kScreenHeight - outer.Height) / byPartsOfHeight) <= 1)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << outer << " is not centred";
    }
};

// The same checks under each look: for the exe under each look that Wine gives the controls, its
// light theme and the classic look without a theme; for the native program under GTK's; and at
// a resolution above 96 pixels per inch, where the palette scales as a whole: its lengths at 96
// become MulDiv(length, resolution, 96).
class PaletteLook : public Palette {};

// One instance per look, so that each look's tests run together on one desktop.
INSTANTIATE_TEST_SUITE_P(Light, PaletteLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light)));
INSTANTIATE_TEST_SUITE_P(Classic, PaletteLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Classic)));
INSTANTIATE_TEST_SUITE_P(Light144, PaletteLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 144)));
INSTANTIATE_TEST_SUITE_P(Native, PaletteLook,
                         ::testing::Values(Desktop::Options::For(Build::Native)));
INSTANTIATE_TEST_SUITE_P(Native144, PaletteLook,
                         ::testing::Values(Desktop::Options::For(Build::Native, 144)));

// Shape3, the thin tick colour, at client (92, 108), 13 x 13.
TEST_P(PaletteLook, SwatchOpensTheColourDialogAndEscapeLeavesTheSwatchAsItWas) {
    const auto swatch = ScaledClient(98, 114);
    ASSERT_TRUE(WaitForPixel(X(), swatch.first, swatch.second, kSilver));
    const auto dialog = ClickForNewWindow(swatch);
    ASSERT_TRUE(dialog) << "no colour dialog after the release on the swatch:" << ShownText();

    // Centred across the screen: the exe's a third of the free height above it, GTK's half.
    if (Program() == Build::Exe) {
        const auto win = WinWindowOf(*dialog);
        ASSERT_TRUE(win) << *dialog;
        EXPECT_EQ(win->Class, "#32770");
        EXPECT_TRUE(Centred(win->Outer, 3));
    } else {
        EXPECT_TRUE(Centred(dialog->Geometry, 2));
    }
    ASSERT_TRUE(AnswerWithKey(*dialog, XK_Escape));
    EXPECT_TRUE(WaitForPixel(X(), swatch.first, swatch.second, kSilver));
    EXPECT_TRUE(FQuorvel.Running());
    if (Program() == Build::Exe) {
        const auto palette = WinWindowOf(*FPalette);
        ASSERT_TRUE(palette);
        EXPECT_TRUE(palette->Topmost) << "the palette stays on top after the dialog";
    }
}

TEST_P(PaletteLook, CloseAsksAndOnlyOkEndsTheProgram) {
    const auto closeButton = ScaledClient(95, 13);
    const auto first = ClickForNewWindow(closeButton);
    ASSERT_TRUE(first) << "no dialog after \"x\":" << ShownText();
    EXPECT_EQ(first->Title, "確認");
    EXPECT_EQ(DialogText(*first), "Close?");
    if (Program() == Build::Exe) {
        const auto win = WinWindowOf(*first);
        ASSERT_TRUE(win);
        EXPECT_TRUE(Centred(win->Outer, 2));
        std::vector<WinControl> buttons;
        for (const WinControl& c : Controls(*win))
            if (c.Class == "Button")
                buttons.push_back(c);
        ASSERT_EQ(buttons.size(), 2u);
        std::sort(buttons.begin(), buttons.end(),
                  [](const WinControl& a, const WinControl& b) { return a.Outer.X < b.Outer.X; });
        EXPECT_EQ(buttons[0].Text, "OK");
        EXPECT_EQ(buttons[1].Text, "キャンセル");
        const int leftGap = buttons[0].Outer.X - win->Client.X;
        const int rightGap = win->Client.Right() - buttons[1].Outer.Right();
        EXPECT_NEAR(leftGap, rightGap, 1) << "the buttons are centred";
    } else {
        EXPECT_TRUE(Centred(first->Geometry, 2));
    }

    // After Escape the program goes on: the palette is there and "x" asks again.
    ASSERT_TRUE(AnswerWithKey(*first, XK_Escape));
    EXPECT_TRUE(FQuorvel.Running());
    EXPECT_TRUE(FindWindow(X(), [&](const XWindow& w) { return w.Id == FPalette->Id; }))
        << "the palette stays";

    const auto second = ClickForNewWindow(closeButton);
    ASSERT_TRUE(second) << "no dialog after the second \"x\":" << ShownText();
    ASSERT_TRUE(PressKeyIn(*second, XK_Return));
    const auto exitCode = FQuorvel.WaitForExit(Deadline());
    ASSERT_TRUE(exitCode) << "still running after Enter:" << ShownText();
    EXPECT_EQ(*exitCode, 0);
}

// Dragged by its caption: Wine's for the exe, a window manager's frame for the native program,
// where the window manager moves it and reports each move late.
class PaletteCaption : public Palette {
  protected:
    // Drags the palette by its caption so that its outer corner would land at (x, y); the
    // pointer cannot leave the screen, so the grab point is chosen to reach there.
    void DragCaptionTo(int grabX, int grabY, int pointerX, int pointerY) {
        const auto w = FindWindow(X(), [&](const XWindow& c) { return c.Id == FPalette->Id; });
        ASSERT_TRUE(w);
        FInput->MoveTo(w->Geometry.X + grabX, w->Geometry.Y + grabY);
        FInput->Press(1);
        HandledByTheWindowManager();
        // Several steps, as a hand moves, so the move loop sees the drag begin.
        const int fromX = w->Geometry.X + grabX, fromY = w->Geometry.Y + grabY;
        for (int step = 1; step <= 8; ++step) {
            FInput->MoveTo(fromX + (pointerX - fromX) * step / 8,
                           fromY + (pointerY - fromY) * step / 8);
            HandledByTheWindowManager();
        }
        FInput->Release(1);
        X().Sync();
    }

    // A window manager (openbox) begins a move at the motion that passes its drag threshold,
    // from where the pointer is then, and takes only the last of the motions that it finds
    // waiting: a drag whose motions all arrive before it has begun the move would not move the
    // window at all. So each step waits until the window manager has handled it, as it would
    // between the motions of a hand.
    void HandledByTheWindowManager() {
        if (FDesktop->Manager() != WindowManager::None) {
            ASSERT_TRUE(CatchUpWithWindowManager(X(), Deadline()))
                << "the window manager did not answer";
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Light, PaletteCaption,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light)));
INSTANTIATE_TEST_SUITE_P(Classic, PaletteCaption,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Classic)));
INSTANTIATE_TEST_SUITE_P(Light144, PaletteCaption,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 144)));
INSTANTIATE_TEST_SUITE_P(NativeOpenbox, PaletteCaption,
                         ::testing::Values(Desktop::Options::For(Build::Native, 96,
                                                                 WindowManager::Openbox)));
INSTANTIATE_TEST_SUITE_P(NativeOpenboxAndPicom, PaletteCaption,
                         ::testing::Values(Desktop::Options::For(Build::Native, 96,
                                                                 WindowManager::OpenboxAndPicom)));

TEST_P(PaletteCaption, CaptionDragStopsAtEachScreenEdge) {
    const int width = FPalette->Geometry.Width, height = FPalette->Geometry.Height;
    ASSERT_EQ(FPalette->Geometry.X, 35);
    ASSERT_EQ(FPalette->Geometry.Y, 35);
    // Grabbed 60 pixels right of the left edge, in the caption: with the pointer at x = 5 the
    // palette would stand at -55. The top edge comes last: there the horizontal ruler, which
    // lies above the palette, covers the whole caption, and a press there takes the ruler.
    DragCaptionTo(60, 8, 5, 300);
    EXPECT_EQ(SettledPalette(0, 300 - 8), (Rect{0, 300 - 8, width, height}));
    DragCaptionTo(60, 8, kScreenWidth - 1, 300);
    EXPECT_EQ(SettledPalette(kScreenWidth - width, 300 - 8),
              (Rect{kScreenWidth - width, 300 - 8, width, height}));
    DragCaptionTo(60, 8, 400, kScreenHeight - 1);
    EXPECT_EQ(SettledPalette(400 - 60, kScreenHeight - height),
              (Rect{400 - 60, kScreenHeight - height, width, height}));
    DragCaptionTo(60, 8, 400, 0);
    EXPECT_EQ(SettledPalette(400 - 60, 0), (Rect{400 - 60, 0, width, height}));
    EXPECT_TRUE(FQuorvel.Running());
}

// The native program without a window manager has no caption to drag: what moves it is a
// request from the desktop (a pager, `xdotool windowmove`), which it meets as a move that it did
// not make, and keeps inside the screen like one made by a caption drag.
class PaletteMoved : public Palette {};

INSTANTIATE_TEST_SUITE_P(Native, PaletteMoved,
                         ::testing::Values(Desktop::Options::For(Build::Native)));

TEST_P(PaletteMoved, MovesAskedPastAnEdgeEndInsideTheScreen) {
    const int width = FPalette->Geometry.Width, height = FPalette->Geometry.Height;
    const struct {
        Point Asked;
        Point Settled;
    } moves[] = {
        {{-55, 292}, {0, 292}},
        {{kScreenWidth - 20, 292}, {kScreenWidth - width, 292}},
        {{340, kScreenHeight + 30}, {340, kScreenHeight - height}},
        {{340, -40}, {340, 0}},
        {{200, 300}, {200, 300}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(::testing::Message()
                     << "asked for (" << m.Asked.first << ", " << m.Asked.second << ")");
        RequestMove(X(), FPalette->Id, m.Asked.first, m.Asked.second);
        EXPECT_EQ(SettledPalette(m.Settled.first, m.Settled.second),
                  (Rect{m.Settled.first, m.Settled.second, width, height}));
    }
    EXPECT_TRUE(FQuorvel.Running());
}

} // namespace
