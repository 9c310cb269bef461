// The palette's swatches, its close button and its staying on the screen, on the real exe:
// the system colour dialog that a swatch opens and that Escape cancels, the "確認" question
// that "x" asks, and the edges that a caption drag cannot push the palette past.
#include "Desktop.h"
#include "Inspector.h"
#include "Pixels.h"
#include "Programs.h"
#include "XInput.h"
#include "XWindows.h"

#include <X11/keysym.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace e2e;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr Rgb kSilver = Rgb::FromHex(0xC0C0C0);

class Palette : public ::testing::Test {
  protected:
    Palette() = default;
    explicit Palette(const Desktop::Options& options) : FDesktop(Desktop::Shared(options)) {}

    void SetUp() override {
        FInput.MoveTo(kScreenWidth - 20, kScreenHeight - 20);
        FQuorvel = FDesktop.StartWine(QuorvelExe());
        FPalette = WaitForWindow(X(), QuorvelPalette(FQuorvel.Pid()), Deadline(kStartWait));
        ASSERT_TRUE(FPalette) << "no palette window; shown:" << Shown();
        const auto windows = FInspector.Windows();
        const auto palette = std::find_if(windows.begin(), windows.end(), [&](const WinWindow& w) {
            return w.XWindowId == FPalette->Id;
        });
        ASSERT_NE(palette, windows.end()) << "Windows does not list " << *FPalette;
        FPaletteWin = *palette;
    }

    XConnection& X() { return FDesktop.X(); }

    // A point of the palette's client area, on the screen (where the palette stood at start).
    std::pair<int, int> Client(int x, int y) const {
        return {FPaletteWin.Client.X + x, FPaletteWin.Client.Y + y};
    }

    std::string Shown() {
        std::ostringstream text;
        for (const auto& w : TopLevelWindows(X()))
            if (w.Viewable)
                text << "\n  " << w;
        return text.str();
    }

    // Clicks at a point and waits for a window of the program that was not shown before.
    std::optional<XWindow> ClickForNewWindow(std::pair<int, int> at, unsigned button = 1) {
        std::vector<Window> before;
        for (const XWindow& w : TopLevelWindows(X()))
            if (w.Viewable)
                before.push_back(w.Id);
        FInput.Click(at.first, at.second, button);
        const pid_t pid = FQuorvel.Pid();
        return WaitForWindow(
            X(),
            [&](const XWindow& w) {
                return OfPid(pid)(w) && w.Geometry.Width > 1 &&
                       std::find(before.begin(), before.end(), w.Id) == before.end();
            },
            Deadline());
    }

    std::optional<WinWindow> WinWindowOf(const XWindow& x) const {
        for (const WinWindow& w : FInspector.Windows())
            if (w.XWindowId == x.Id)
                return w;
        return std::nullopt;
    }

    // Answers a dialog with a key, as a person would, and waits for it to go.
    ::testing::AssertionResult AnswerWithKey(const XWindow& dialog, KeySym key) {
        if (!FInput.Focus(dialog.Id))
            return ::testing::AssertionFailure() << "the dialog did not take the focus";
        FInput.TapKey(key);
        const Window id = dialog.Id;
        if (!WaitForNoWindow(
                X(), [id](const XWindow& w) { return w.Id == id; }, Deadline()))
            return ::testing::AssertionFailure() << "the dialog is still open:" << Shown();
        return ::testing::AssertionSuccess();
    }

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

    // Drags the palette by its caption so that its outer corner would land at (x, y); the
    // pointer cannot leave the screen, so the grab point is chosen to reach there.
    void DragCaptionTo(int grabX, int grabY, int pointerX, int pointerY) {
        const auto w = FindWindow(X(), [&](const XWindow& c) { return c.Id == FPalette->Id; });
        ASSERT_TRUE(w);
        FInput.MoveTo(w->Geometry.X + grabX, w->Geometry.Y + grabY);
        FInput.Press(1);
        // Several steps, as a hand moves, so the move loop sees the drag begin.
        const int fromX = w->Geometry.X + grabX, fromY = w->Geometry.Y + grabY;
        for (int step = 1; step <= 8; ++step)
            FInput.MoveTo(fromX + (pointerX - fromX) * step / 8,
                          fromY + (pointerY - fromY) * step / 8);
        FInput.Release(1);
        X().Sync();
    }

    Desktop& FDesktop = Desktop::Shared();
    Inspector FInspector{FDesktop};
    XInput FInput{FDesktop.X()};
    Process FQuorvel;
    std::optional<XWindow> FPalette;
    WinWindow FPaletteWin;
};

// The same checks under each look that Wine gives the controls, its light theme and the classic
// look without a theme, and at a resolution above 96 pixels per inch, where the palette scales
// as a whole: its lengths at 96 become MulDiv(length, resolution, 96).
class PaletteLook : public Palette, public ::testing::WithParamInterface<Desktop::Options> {
  protected:
    PaletteLook() : Palette(GetParam()) {}

    // A point of the palette's layout, in client pixels at 96 pixels per inch, on the screen.
    std::pair<int, int> ScaledClient(int x, int y) const {
        const int dpi = GetParam().PixelsPerInch;
        return Client(ScaledTo(x, dpi), ScaledTo(y, dpi));
    }
};

// One instance per look, so that each look's tests run together on one desktop.
INSTANTIATE_TEST_SUITE_P(Light, PaletteLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light)));
INSTANTIATE_TEST_SUITE_P(Classic, PaletteLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Classic)));
INSTANTIATE_TEST_SUITE_P(Light144, PaletteLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 144)));

// Shape3, the thin tick colour, at client (92, 108), 13 x 13.
TEST_P(PaletteLook, SwatchOpensTheColourDialogAndEscapeLeavesTheSwatchAsItWas) {
    const auto swatch = ScaledClient(98, 114);
    ASSERT_TRUE(WaitForPixel(X(), swatch.first, swatch.second, kSilver));
    const auto dialog = ClickForNewWindow(swatch);
    ASSERT_TRUE(dialog) << "no colour dialog after the release on the swatch:" << Shown();

    // Centred across the screen, a third of the free height above it.
    const auto win = WinWindowOf(*dialog);
    ASSERT_TRUE(win) << *dialog;
    EXPECT_EQ(win->Class, "#32770");
    EXPECT_NEAR(win->Outer.X, (kScreenWidth - win->Outer.Width) / 2, 1) << win->Outer;
    EXPECT_NEAR(win->Outer.Y, (kScreenHeight - win->Outer.Height) / 3, 1) << win->Outer;
    ASSERT_TRUE(AnswerWithKey(*dialog, XK_Escape));
    EXPECT_TRUE(WaitForPixel(X(), swatch.first, swatch.second, kSilver));
    EXPECT_TRUE(FQuorvel.Running());
    const auto palette = WinWindowOf(*FPalette);
    ASSERT_TRUE(palette);
    EXPECT_TRUE(palette->Topmost) << "the palette stays on top after the dialog";
}

TEST_P(PaletteLook, CloseAsksAndOnlyOkEndsTheProgram) {
    const auto closeButton = ScaledClient(95, 13);
    const auto first = ClickForNewWindow(closeButton);
    ASSERT_TRUE(first) << "no dialog after \"x\":" << Shown();
    EXPECT_EQ(first->Title, "確認");
    const auto win = WinWindowOf(*first);
    ASSERT_TRUE(win);
    EXPECT_NEAR(win->Outer.X, (kScreenWidth - win->Outer.Width) / 2, 1) << win->Outer;
    EXPECT_NEAR(win->Outer.Y, (kScreenHeight - win->Outer.Height) / 2, 1) << win->Outer;
    std::vector<WinControl> buttons;
    bool question = false;
    for (const WinControl& c : FInspector.Controls(win->Handle)) {
        if (c.Class == "Button")
            buttons.push_back(c);
        if (c.Class == "Static" && c.Text == "Close?")
            question = true;
    }
    EXPECT_TRUE(question) << "the text \"Close?\"";
    ASSERT_EQ(buttons.size(), 2u);
    std::sort(buttons.begin(), buttons.end(),
              [](const WinControl& a, const WinControl& b) { return a.Outer.X < b.Outer.X; });
    EXPECT_EQ(buttons[0].Text, "OK");
    EXPECT_EQ(buttons[1].Text, "キャンセル");
    const int leftGap = buttons[0].Outer.X - win->Client.X;
    const int rightGap = win->Client.Right() - buttons[1].Outer.Right();
    EXPECT_NEAR(leftGap, rightGap, 1) << "the buttons are centred";

    // After Escape the program goes on: the palette is there and "x" asks again.
    ASSERT_TRUE(AnswerWithKey(*first, XK_Escape));
    EXPECT_TRUE(FQuorvel.Running());
    EXPECT_TRUE(FindWindow(X(), [&](const XWindow& w) { return w.Id == FPalette->Id; }))
        << "the palette stays";

    const auto second = ClickForNewWindow(closeButton);
    ASSERT_TRUE(second) << "no dialog after the second \"x\":" << Shown();
    ASSERT_TRUE(FInput.Focus(second->Id));
    FInput.TapKey(XK_Return);
    const auto exitCode = FQuorvel.WaitForExit(Deadline());
    ASSERT_TRUE(exitCode) << "still running after Enter:" << Shown();
    EXPECT_EQ(*exitCode, 0);
}

TEST_P(PaletteLook, CaptionDragStopsAtEachScreenEdge) {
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

} // namespace
