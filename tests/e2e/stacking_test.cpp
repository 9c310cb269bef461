// Which of the program's two windows lies above the other where the palette overlaps a ruler. At
// start the overlay (topmost, colour-keyed, the whole work area) lies above the palette, so the
// ruler shows over it; after any dialog both windows are back in the order they had just before
// the dialog opened.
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

constexpr Rgb kSilver = Rgb::FromHex(0xC0C0C0);

struct Order {
    bool OverlayAbove = false; // in Windows' Z order
    bool RulerShows = false;   // on the screen, over the palette
    friend bool operator==(const Order&, const Order&) = default;
};

std::ostream& operator<<(std::ostream& out, const Order& order) {
    return out << "Windows lists the " << (order.OverlayAbove ? "overlay" : "palette")
               << " above, the screen shows the " << (order.RulerShows ? "ruler" : "palette")
               << " where they overlap";
}

class Stacking : public PaletteE2e {
  protected:
    // With the palette's outer corner at (300, 5): the thick tick of 300 in column 324, thin
    // ticks in columns 334 and 354, the ruler's bottom frame in row 24.
    Order Now() {
        Order order;
        for (const WinWindow& w : Inspector(*FDesktop).Windows()) {
            if (w.Layered) {
                order.OverlayAbove = true;
                break;
            }
            if (w.XWindowId == FPalette->Id)
                break;
        }
        const Image image = Grab(X(), {300, 5, 116, 20});
        order.RulerShows = image.At(324, 12) == kBlack && image.At(334, 15) == kSilver &&
                           image.At(354, 20) == kSilver && image.At(350, 24) == kBlue &&
                           image.At(410, 24) == kBlue;
        return order;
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

TEST_F(Stacking, OverlayLiesAboveThePaletteAndEachDialogLeavesTheOrderAsItFoundIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithPalette());
    Inspector(*FDesktop).Move(FPaletteWin.Handle, 300, 5);
    const auto palette = WinWindowOf(*FPalette);
    ASSERT_TRUE(palette && palette->Outer.X == 300 && palette->Outer.Y == 5)
        << "the palette did not move to (300, 5)";

    const Order onTop{true, true};
    EXPECT_EQ(WaitForOrder(onTop), onTop) << "at start:" << ShownText();

    const struct {
        const char* Dialog;
        Point Control; // pressed and released, in the palette's client area
        const char* Title;
        KeySym Answer;
    } cases[] = {
        {"the colour dialog, cancelled", {98, 114}, "色", XK_Escape},
        {"\"Close?\", refused", {95, 13}, "確認", XK_Escape},
        {"the usage message, closed", {69, 13}, "Quorvel", XK_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dialog);
        const auto before = Shown();
        FInput->MoveTo(palette->Client.X + c.Control.first, palette->Client.Y + c.Control.second);
        FInput->Press(1);
        const Order order = Now();
        FInput->Release(1);
        const auto dialog = WaitForNewWindow(before);
        ASSERT_TRUE(dialog) << "no dialog opened:" << ShownText();
        EXPECT_EQ(dialog->Title, c.Title);
        ASSERT_TRUE(AnswerWithKey(*dialog, c.Answer));
        FInput->MoveTo(1010, 750);
        EXPECT_EQ(WaitForOrder(order), order) << "before the dialog:" << ShownText();
    }
    EXPECT_TRUE(FQuorvel.Running());
}

} // namespace
