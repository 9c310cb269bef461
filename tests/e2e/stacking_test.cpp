// Which of the program's two windows lies above the other where the palette overlaps a ruler. At
// start the overlay (topmost, colour-keyed, the whole work area) lies above the palette, so the
// ruler shows over it; after any dialog both windows are back in the order they had just before
// the dialog opened. In either build; the native program's overlay, which no window manager
// stacks, puts itself below a dialog while it is open (as X stacks them), and back on top once it
// has gone. The native program also under openbox, with and without the compositor picom, where
// each press on the palette raises its frame, and the overlay must come back above it.
//
// Wine 8 without a window manager keeps two orders: Windows' Z order, and the stacking of its X
// windows, which it changes only when a window becomes the topmost of all (a dialog's owner,
// raised with the dialog, stays below on the screen). So each order is read both ways: the
// inspector's list, and the pixels where the palette lies under the horizontal ruler.
//
// The palette is never put above the overlay here: under Wine neither a click nor a raise of the
// program's own (HWND_TOP on an owned window moves nothing) does it, and one forced from outside
// leaves the active window below, which Wine raises again after the dialog, through the X
// server's focus event, once the program has put the order back.
#include "PaletteE2e.h"

namespace {

using namespace e2e;

struct Order {
    std::optional<bool> OverlayAbove; // in Windows' Z order (the exe's only)
    bool RulerShows = false;          // on the screen, over the palette
    friend bool operator==(const Order&, const Order&) = default;
};

std::ostream& operator<<(std::ostream& out, const Order& order) {
    if (order.OverlayAbove)
        out << "Windows lists the " << (*order.OverlayAbove ? "overlay" : "palette") << " above, ";
    return out << "the screen shows the " << (order.RulerShows ? "ruler" : "palette")
               << " where they overlap";
}

class Stacking : public PaletteE2e, public ::testing::WithParamInterface<Desktop::Options> {
  protected:
    // With the palette's outer corner at (300, 5): the thick tick of 300 in column 324, thin
    // ticks in columns 334 and 354, the ruler's bottom frame in row 24.
    Order Now() {
        Order order;
        if (Program() == Build::Exe) {
            order.OverlayAbove = false;
            for (const WinWindow& w : Inspector(*FDesktop).Windows()) {
                if (w.Layered) {
                    order.OverlayAbove = true;
                    break;
                }
                if (w.XWindowId == FPalette->Id)
                    break;
            }
        }
        const Image image = Grab(X(), {300, 5, 116, 20});
        order.RulerShows = image.At(324, 12) == kBlack && image.At(334, 15) == kSilver &&
                           image.At(354, 20) == kSilver && image.At(350, 24) == kBlue &&
                           image.At(410, 24) == kBlue;
        return order;
    }

    // Whether X stacks the native program's overlay (the program's window over the whole
    // screen) below the window.
    bool OverlayBelow(Window window) {
        const pid_t pid = FQuorvel.Pid();
        bool overlaySeen = false;
        // Bottom to top.
        for (const XWindow& w : TopLevelWindows(X())) {
            if (w.Pid == pid && w.Geometry == Rect{0, 0, 1024, 768})
                overlaySeen = true;
            else if (w.Id == window)
                return overlaySeen;
        }
        return false;
    }

    // Polls until the order is `expected`, and returns the last one read.
    Order WaitForOrder(const Order& expected) {
        Order last;
        PollUntil(
            [&] {
                last = Now();
                return last == expected;
            },
            Deadline());
        return last;
    }
};

INSTANTIATE_TEST_SUITE_P(Exe, Stacking, ::testing::Values(Desktop::Options::For(Build::Exe)));
INSTANTIATE_TEST_SUITE_P(Native, Stacking, ::testing::Values(Desktop::Options::For(Build::Native)));
INSTANTIATE_TEST_SUITE_P(NativeOpenbox, Stacking,
                         ::testing::Values(Desktop::Options::For(Build::Native, 96,
                                                                 WindowManager::Openbox)));
INSTANTIATE_TEST_SUITE_P(NativeOpenboxAndPicom, Stacking,
                         ::testing::Values(Desktop::Options::For(Build::Native, 96,
                                                                 WindowManager::OpenboxAndPicom)));

TEST_P(Stacking, OverlayLiesAboveThePaletteAndEachDialogLeavesTheOrderAsItFoundIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithPalette(GetParam()));
    // Moved from outside: by the inspector for the exe, as a desktop asks it of the native
    // program.
    Rect client;
    if (Program() == Build::Exe) {
        Inspector(*FDesktop).Move(FPaletteWin.Handle, 300, 5);
        const auto palette = WinWindowOf(*FPalette);
        ASSERT_TRUE(palette && palette->Outer.X == 300 && palette->Outer.Y == 5)
            << "the palette did not move to (300, 5)";
        client = palette->Client;
    } else {
        RequestMove(X(), FPalette->Id, 300, 5);
        const Window id = FPalette->Id;
        const auto palette = PollUntil(
            [&] {
                return FindWindow(X(), [id](const XWindow& w) {
                    return w.Id == id && w.Geometry.X == 300 && w.Geometry.Y == 5;
                });
            },
            Deadline());
        ASSERT_TRUE(palette) << "the palette did not move to (300, 5)";
        client = palette->Client;
    }

    Order onTop;
    onTop.RulerShows = true;
    if (Program() == Build::Exe)
        onTop.OverlayAbove = true;
    EXPECT_EQ(WaitForOrder(onTop), onTop) << "at start:" << ShownText();

    const struct {
        const char* Dialog;
        // Pressed and released, in the palette's client area: the panels low enough to lie
        // below the ruler (rows 0 to 24) also where no caption lifts the client area, as on the
        // native program's palette without a window manager.
        Point Control;
        const char* Title;
        const char* NativeTitle;
        KeySym Answer;
    } cases[] = {
        {"the colour dialog, cancelled", {98, 114}, "色", "Quorvel", XK_Escape},
        {"\"Close?\", refused", {95, 20}, "確認", "確認", XK_Escape},
        {"the usage message, closed", {69, 20}, "Quorvel", "Quorvel", XK_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dialog);
        const auto before = Shown();
        FInput->MoveTo(client.X + c.Control.first, client.Y + c.Control.second);
        FInput->Press(1);
        const Order order = Now();
        FInput->Release(1);
        const auto dialog = WaitForNewWindow(before);
        ASSERT_TRUE(dialog) << "no dialog opened:" << ShownText();
        EXPECT_EQ(dialog->Title, Program() == Build::Exe ? c.Title : c.NativeTitle);
        if (Program() == Build::Native) {
            EXPECT_TRUE(PollUntil([&] { return OverlayBelow(dialog->Id); }, Deadline()))
                << "the overlay lies above the open dialog:" << ShownText();
        }
        ASSERT_TRUE(AnswerWithKey(*dialog, c.Answer));
        FInput->MoveTo(1010, 750);
        EXPECT_EQ(WaitForOrder(order), order) << "before the dialog:" << ShownText();
    }
    EXPECT_TRUE(FQuorvel.Running());
}

} // namespace
