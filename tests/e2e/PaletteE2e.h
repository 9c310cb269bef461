// What the tests that work the palette by hand share, on top of the overlay fixture: the palette
// as Windows knows it (its client area, caption and close button, its controls by caption), the
// windows that open on a click or a key, and the ways a person answers a dialog: a click on one
// of its buttons or on its caption's close box, or a key. And the rulers under a drag: the drag
// itself, and the pixels that show where each ruler stands once it has settled.
#pragma once

#include "OverlayE2e.h"
#include "PalettePanels.h"

#include <X11/keysym.h>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace e2e {

// The centre of a window's caption close box (the rightmost caption button), from its outer
// and client rectangles as Windows gives them.
inline Point CloseBox(const WinWindow& window) {
    const int frame = window.Client.X - window.Outer.X;
    const int caption = window.Client.Y - window.Outer.Y - frame;
    return {window.Client.Right() - caption / 2, window.Outer.Y + frame + caption / 2};
}

inline Point Centre(const Rect& r) {
    return {r.X + r.Width / 2, r.Y + r.Height / 2};
}

// The centre of the pixels of `colour` in the image, when they form one small patch (a colour
// cell of the colour dialog).
inline std::optional<Point> PatchOf(const Image& image, Rgb colour) {
    const Rect& a = image.Area();
    int left = a.Right(), top = a.Bottom(), right = a.X - 1, bottom = a.Y - 1;
    for (int y = a.Y; y < a.Bottom(); ++y)
        for (int x = a.X; x < a.Right(); ++x)
            if (image.At(x, y) == colour) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (left > right || right - left > 40 || bottom - top > 40)
        return std::nullopt;
    return Point{(left + right) / 2, (top + bottom) / 2};
}

// The six pure colours, each one of the colour dialog's basic colours.
inline constexpr Rgb kPureColours[] = {Rgb::FromHex(0xFF0000), Rgb::FromHex(0xFF00FF),
                                       Rgb::FromHex(0x00FF00), Rgb::FromHex(0xFFFF00),
                                       Rgb::FromHex(0x0000FF), Rgb::FromHex(0x00FFFF)};

// The centre of the colour dialog's cell of `colour` in a grab of the dialog's rectangle, once
// the dialog has painted its basic colours (each pure colour shows as a cell). Until then the
// grab still shows what lay beneath the dialog, where a ruler's blue frame, cut by the dialog's
// edge, is a patch of #0000FF of its own.
inline std::optional<Point> BasicColourCell(const Image& dialog, Rgb colour) {
    for (const Rgb pure : kPureColours)
        if (!PatchOf(dialog, pure))
            return std::nullopt;
    return PatchOf(dialog, colour);
}

// The program's top-level windows as Windows lists them: the application window (the task-bar
// entry), the overlay and the palette.
struct ProgramWindows {
    Hwnd Application = 0;
    Hwnd Overlay = 0;
    WinWindow Palette;
};

// How the program ended, or the window that it showed instead.
struct ProgramEnd {
    std::optional<XWindow> Box;
    std::optional<int> ExitCode;
};

// The pixels that place each ruler's picture with its top-left corner at (left, top): the thick
// tick of 100 between white, where it begins, and the outer frame. Read with the rulers' images
// in front, or beside the corner-gap figure, which draws along their inner edges.
inline std::vector<ExpectedPixel> RulersAt(Point horizontal, Point vertical) {
    const auto [hx, hy] = horizontal;
    const auto [vx, vy] = vertical;
    return {
        {hx + 100, hy + 4, kWhite}, {hx + 100, hy + 5, kBlack},  {hx + 100, hy + 23, kBlack},
        {hx + 99, hy + 12, kWhite}, {hx + 101, hy + 12, kWhite}, {hx + 150, hy, kBlue},
        {vx + 4, vy + 100, kWhite}, {vx + 5, vy + 100, kBlack},  {vx + 23, vy + 100, kBlack},
        {vx + 12, vy + 99, kWhite}, {vx + 12, vy + 101, kWhite}, {vx, vy + 150, kBlue},
    };
}

// Waits until the screen shows `expected` and the readout markers at the pointer, moved to
// each of `places` in turn (`marker` gives their pixels). A drag stops the readouts until its
// release, and the program may sample the pointer once more as the drag begins; so the markers
// at the second place come from a paint after the release, when the rulers have settled.
inline ::testing::AssertionResult
Settled(XInput& input, XConnection& x, const std::vector<ExpectedPixel>& expected,
        std::initializer_list<Point> places,
        const std::function<std::vector<ExpectedPixel>(Point)>& marker) {
    for (const Point& place : places) {
        input.MoveTo(place.first, place.second);
        auto all = expected;
        const auto markers = marker(place);
        all.insert(all.end(), markers.begin(), markers.end());
        if (auto result = WaitForPixels(x, all); !result)
            return result << "\n  with the pointer at (" << place.first << ", " << place.second
                          << ")";
    }
    return ::testing::AssertionSuccess();
}

// The markers where they invert each ruler's inner frame (the horizontal ruler's last row, the
// vertical ruler's last column).
inline std::function<std::vector<ExpectedPixel>(Point)> MarkersOnInnerFrames(Point horizontal,
                                                                             Point vertical) {
    return [=](Point pointer) {
        return std::vector<ExpectedPixel>{{pointer.first, horizontal.second + 24, kYellow},
                                          {vertical.first + 24, pointer.second, kYellow}};
    };
}

class PaletteE2e : public OverlayE2e {
  protected:
    // Starts the program and reads the palette's window from Windows.
    void StartWithPalette(const Desktop::Options& options = {}) {
        ASSERT_NO_FATAL_FAILURE(Start(options));
        const auto palette = WinWindowOf(*FPalette);
        ASSERT_TRUE(palette) << "Windows does not list " << *FPalette;
        FPaletteWin = *palette;
    }

    // A point of the palette's client area on the screen (the palette stands where it started).
    Point PaletteClient(int x, int y) const {
        return {FPaletteWin.Client.X + x, FPaletteWin.Client.Y + y};
    }

    // A point of the palette's caption bar, left of its text's end and clear of the close box.
    Point PaletteCaption() const {
        return {FPaletteWin.Outer.X + 20, (FPaletteWin.Outer.Y + FPaletteWin.Client.Y) / 2};
    }

    std::optional<WinWindow> WinWindowOf(const XWindow& x) const {
        for (const WinWindow& w : Inspector(*FDesktop).Windows())
            if (w.XWindowId == x.Id)
                return w;
        return std::nullopt;
    }

    std::vector<WinControl> Controls(const WinWindow& window) const {
        return Inspector(*FDesktop).Controls(window.Handle);
    }

    // Fails unless Windows lists all three.
    ::testing::AssertionResult ReadProgramWindows(ProgramWindows& out) const {
        for (const WinWindow& w : Inspector(*FDesktop).Windows()) {
            if (w.Class == "TApplication")
                out.Application = w.Handle;
            else if (w.Layered)
                out.Overlay = w.Handle;
            else if (w.XWindowId == FPalette->Id)
                out.Palette = w;
        }
        if (out.Application && out.Overlay && out.Palette.Handle)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the program's windows are not all listed";
    }

    // A window of the program with the texts of its controls, which say what a box says.
    std::string Described(const XWindow& window) const {
        std::ostringstream text;
        text << window;
        if (const auto win = WinWindowOf(window))
            for (const WinControl& c : Controls(*win))
                if (!c.Text.empty())
                    text << "\n  " << c.Class << " \"" << c.Text << "\"";
        return text.str();
    }

    // Waits until the program has ended or shows a window that is not among `known`.
    ProgramEnd WaitForEndOrBox(const std::vector<Window>& known) {
        ProgramEnd ending;
        PollUntil(
            [&] {
                ending.Box = FindWindow(X(), NewWindow(known));
                ending.ExitCode = FQuorvel.WaitForExit(Deadline(std::chrono::milliseconds(0)));
                return ending.Box || ending.ExitCode;
            },
            Deadline());
        return ending;
    }

    static const WinControl* Captioned(const std::vector<WinControl>& controls,
                                       const std::string& caption) {
        for (const WinControl& c : controls)
            if (c.Text == caption)
                return &c;
        return nullptr;
    }

    // The program's windows shown now.
    std::vector<Window> Shown() {
        std::vector<Window> ids;
        for (const XWindow& w : TopLevelWindows(X()))
            if (OfPid(FQuorvel.Pid())(w))
                ids.push_back(w.Id);
        return ids;
    }

    std::string ShownText() {
        std::ostringstream text;
        for (const XWindow& w : TopLevelWindows(X()))
            if (w.Viewable)
                text << "\n  " << w;
        return text.str();
    }

    // A window of the program, wider than the application window's one pixel, that was not
    // among `before`.
    WindowMatch NewWindow(std::vector<Window> before) const {
        const pid_t pid = FQuorvel.Pid();
        return [pid, before = std::move(before)](const XWindow& w) {
            return OfPid(pid)(w) && w.Geometry.Width > 1 &&
                   std::find(before.begin(), before.end(), w.Id) == before.end();
        };
    }

    // Waits for such a window.
    std::optional<XWindow> WaitForNewWindow(const std::vector<Window>& before) {
        return WaitForWindow(X(), NewWindow(before), Deadline());
    }

    // Clicks and waits for the window that the click opens.
    std::optional<XWindow> ClickForNewWindow(Point at, unsigned button = 1) {
        const auto before = Shown();
        FInput->Click(at.first, at.second, button);
        return WaitForNewWindow(before);
    }

    // Once the window has gone, the keyboard focus that PressKeyIn gave it goes back to the
    // window that it belongs to, as a window manager gives it back. Without one, X hands the
    // focus of a window that goes to the root window, and a test's later keys would not go
    // where they go on a desktop.
    ::testing::AssertionResult WaitUntilGone(const XWindow& window) {
        const Window id = window.Id;
        if (!WaitForNoWindow(
                X(), [id](const XWindow& w) { return w.Id == id && w.Viewable; }, Deadline()))
            return ::testing::AssertionFailure() << window << " is still shown:" << ShownText();
        if (FKeyFocus && FKeyFocus->first == id) {
            const Window owner = FKeyFocus->second;
            FKeyFocus.reset();
            if (FInput->FocusedWindow() == X().Root() &&
                FindWindow(X(), [owner](const XWindow& w) { return w.Id == owner && w.Viewable; }))
                FInput->Focus(owner);
        }
        return ::testing::AssertionSuccess();
    }

    // Gives the dialog the keyboard and taps the key.
    ::testing::AssertionResult PressKeyIn(const XWindow& dialog, KeySym key) {
        if (!FInput->Focus(dialog.Id))
            return ::testing::AssertionFailure() << dialog << " did not take the focus";
        if (const auto owner = FInput->TransientFor(dialog.Id))
            FKeyFocus = std::pair{dialog.Id, *owner};
        FInput->TapKey(key);
        return ::testing::AssertionSuccess();
    }

    // Answers the dialog with a key and waits for it to go.
    ::testing::AssertionResult AnswerWithKey(const XWindow& dialog, KeySym key) {
        const auto pressed = PressKeyIn(dialog, key);
        return pressed ? WaitUntilGone(dialog) : pressed;
    }

    // The colour dialog's cell of `colour`, once the dialog shows its basic colours.
    std::optional<Point> WaitForCell(const XWindow& dialog, Rgb colour) {
        return PollUntil([&] { return BasicColourCell(Grab(X(), dialog.Geometry), colour); },
                         Deadline());
    }

    // Releases `button` on the swatch at `swatch`, picks `colour` among the colour dialog's
    // basic colours and confirms it with "OK".
    ::testing::AssertionResult ConfirmBasicColour(Point swatch, Rgb colour, unsigned button = 1) {
        const auto dialog = ClickForNewWindow(swatch, button);
        if (!dialog)
            return ::testing::AssertionFailure()
                   << "no colour dialog after the release:" << ShownText();
        const auto cell = WaitForCell(*dialog, colour);
        if (!cell)
            return ::testing::AssertionFailure() << "the dialog shows no basic colour " << colour;
        FInput->Click(cell->first, cell->second);
        const auto clicked = ClickButtonIn(*dialog, "OK");
        return clicked ? WaitUntilGone(*dialog) : clicked;
    }

    // Clicks the dialog's button with this caption.
    ::testing::AssertionResult ClickButtonIn(const XWindow& dialog, const std::string& caption) {
        const auto window = WinWindowOf(dialog);
        if (!window)
            return ::testing::AssertionFailure() << "Windows does not list " << dialog;
        const auto controls = Controls(*window);
        const WinControl* button = Captioned(controls, caption);
        if (!button || button->Class != "Button")
            return ::testing::AssertionFailure() << dialog << " has no button " << caption;
        const auto [x, y] = Centre(button->Outer);
        FInput->Click(x, y);
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult ClickCloseBoxOf(const XWindow& dialog) {
        const auto window = WinWindowOf(dialog);
        if (!window)
            return ::testing::AssertionFailure() << "Windows does not list " << dialog;
        const auto [x, y] = CloseBox(*window);
        FInput->Click(x, y);
        return ::testing::AssertionSuccess();
    }

    // Presses the left button at `from`, moves through `via` and releases at the last point.
    void DragTo(int fromX, int fromY, std::initializer_list<std::pair<int, int>> via) {
        FInput->MoveTo(fromX, fromY);
        FInput->Press(1);
        for (const auto& [x, y] : via)
            FInput->MoveTo(x, y);
        FInput->Release(1);
    }

    // Moves the pointer and waits until both rulers, in their start layout, show its readout
    // markers: the frame at the pointer's column and row inverted.
    ::testing::AssertionResult MarkersFollowThePointerTo(int x, int y) {
        FInput->MoveTo(x, y);
        return WaitForPixels(X(), {{x, 0, kYellow}, {0, y, kYellow}});
    }

    WinWindow FPaletteWin;
    // The dialog that PressKeyIn gave the keyboard, and the window that it belongs to.
    std::optional<std::pair<Window, Window>> FKeyFocus;
};

} // namespace e2e
