// What the tests that work the palette by hand share, on top of the overlay fixture, for either
// build: the palette's place, face and caption, its check boxes' states, the windows that open on
// a click or a key, what a box says, and the ways a person answers a dialog: a click on one of
// its buttons or on its close box, or a key. And the rulers under a drag: the drag itself, and
// the pixels that show where each ruler stands once it has settled.
//
// What Windows knows of the exe's windows comes from the inspector. Of the native program's
// windows X knows the places; what they show (a check box's state, a box's text) the tests read
// from the screen and from the text that a box offers when it is selected.
#pragma once

#include "OverlayE2e.h"
#include "Selection.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace e2e {

// The centre of a window's caption close box (the rightmost caption button), from its outer and
// client rectangles: Wine's caption for the exe, a window manager's frame for the native program.
inline Point CloseBox(const Rect& outer, const Rect& client) {
    const int frame = client.X - outer.X;
    const int caption = client.Y - outer.Y - frame;
    return {client.Right() - caption / 2, outer.Y + frame + caption / 2};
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

// The six pure colours, each one of the exe's colour dialog's basic colours.
inline constexpr Rgb kPureColours[] = {Rgb::FromHex(0xFF0000), Rgb::FromHex(0xFF00FF),
                                       Rgb::FromHex(0x00FF00), Rgb::FromHex(0xFFFF00),
                                       Rgb::FromHex(0x0000FF), Rgb::FromHex(0x00FFFF)};

// The centre of the exe's colour dialog's cell of `colour` in a grab of the dialog's rectangle,
// once the dialog has painted its basic colours (each pure colour shows as a cell). Until then
// the grab still shows what lay beneath the dialog, where a ruler's blue frame, cut by the
// dialog's edge, is a patch of #0000FF of its own.
inline std::optional<Point> BasicColourCell(const Image& dialog, Rgb colour) {
    for (const Rgb pure : kPureColours)
        if (!PatchOf(dialog, pure))
            return std::nullopt;
    return PatchOf(dialog, colour);
}

// The exe's top-level windows as Windows lists them: the application window (the task-bar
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

// The buttons of the program's message boxes, in the order it gives them; the native program's
// boxes set them side by side across their bottom row (GTK's message dialog spreads its buttons
// evenly there), where the tests find them.
inline std::vector<std::string> MessageButtons(const std::string& title) {
    if (title == "確認")
        return {"OK", "キャンセル"};
    return {"OK"};
}

class PaletteE2e : public OverlayE2e {
  protected:
    // Starts the program and reads where its palette stands: for the exe also the palette's
    // window as Windows knows it.
    void StartWithPalette(const Desktop::Options& options = {}) {
        ASSERT_NO_FATAL_FAILURE(Start(options));
        FPaletteOuter = FPalette->Geometry;
        if (Program() == Build::Exe) {
            const auto palette = WinWindowOf(*FPalette);
            ASSERT_TRUE(palette) << "Windows does not list " << *FPalette;
            FPaletteWin = *palette;
            FPaletteOuter = palette->Outer;
            FPaletteClientArea = palette->Client;
        }
    }

    // A point of the palette's client area on the screen (the palette stands where it started).
    Point PaletteClient(int x, int y) {
        const Rect client = PaletteClientArea();
        return {client.X + x, client.Y + y};
    }

    // A point of the palette's caption bar, left of its text's end and clear of the close box
    // (after StartWithPalette).
    Point PaletteCaption() {
        return {FPaletteOuter.X + 20, (FPaletteOuter.Y + PaletteClientArea().Y) / 2};
    }

    // The palette's face, where nothing is drawn on it: the system's button face for the exe,
    // the theme's window background for the native program.
    Rgb PaletteFace() {
        if (Program() == Build::Native)
            return kAdwaitaFace;
        if (!FFace)
            FFace = Inspector(*FDesktop).Screen().ButtonFace;
        return *FFace;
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

    // A window of the program with what it says: for the exe the texts of its controls, for the
    // native program its text where it offers one.
    std::string Described(const XWindow& window) {
        std::ostringstream text;
        text << window;
        if (Program() == Build::Native) {
            if (const auto said = DialogText(window))
                text << "\n  \"" << *said << "\"";
        } else if (const auto win = WinWindowOf(window)) {
            for (const WinControl& c : Controls(*win))
                if (!c.Text.empty())
                    text << "\n  " << c.Class << " \"" << c.Text << "\"";
        }
        return text.str();
    }

    // The text of a box of the program: for the exe its static control's, for the native
    // program the selectable label's, which Tab gives the focus and selects whole, and which is
    // then read as a paste reads it. Nothing if it shows none.
    std::optional<std::string> DialogText(const XWindow& dialog) {
        if (Program() == Build::Exe) {
            const auto window = WinWindowOf(dialog);
            if (!window)
                return std::nullopt;
            for (const WinControl& c : Controls(*window))
                if (c.Class == "Static" && !c.Text.empty())
                    return c.Text;
            return std::nullopt;
        }
        SelectionReader primary(X(), "PRIMARY");
        primary.Claim();
        if (!FInput->Focus(dialog.Id))
            return std::nullopt;
        // From the default button, Tab goes through the other buttons to the label.
        for (std::size_t tab = 0; tab <= MessageButtons(dialog.Title).size(); ++tab) {
            FInput->TapKey(XK_Tab);
            if (PollUntil([&] { return primary.OwnedByAnother(); },
                          Deadline(std::chrono::seconds(2))))
                return primary.Read();
        }
        return std::nullopt;
    }

    // The states of the check boxes by caption, 1 for checked: as Windows reports them for the
    // exe, from their glyphs on the screen for the native program (a checked box is filled
    // with the theme's colour).
    std::map<std::string, int> CheckStates() {
        std::map<std::string, int> states;
        if (Program() == Build::Exe) {
            for (const WinControl& c : Controls(FPaletteWin))
                if (c.Checked)
                    states[c.Text] = *c.Checked;
            return states;
        }
        const Image palette = Grab(X(), PaletteClientArea());
        for (const auto& [caption, at96] : kCheckBoxes) {
            const Rect box = ControlPlace(caption);
            int checked = 0;
            for (int y = box.Y; y < box.Bottom(); ++y)
                for (int x = box.X; x < box.Right(); ++x)
                    if (palette.At(x, y) == kAdwaitaChecked)
                        checked = 1;
            states[caption] = checked;
        }
        return states;
    }

    // Waits until the check boxes are in these states.
    ::testing::AssertionResult WaitForChecks(const std::map<std::string, int>& expected) {
        std::map<std::string, int> seen;
        if (PollUntil([&] { return (seen = CheckStates()) == expected; }, Deadline()))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "check boxes:";
        for (const auto& [caption, state] : seen)
            failure << " " << caption << "=" << state;
        return failure;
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

    // A window of the program, wider than the exe's application window's one pixel, that was not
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

    // Gives the dialog the keyboard and taps the key, with the modifiers held.
    ::testing::AssertionResult PressKeyIn(const XWindow& dialog, KeySym key,
                                          std::initializer_list<KeySym> modifiers = {}) {
        if (!FInput->Focus(dialog.Id))
            return ::testing::AssertionFailure() << dialog << " did not take the focus";
        if (const auto owner = FInput->TransientFor(dialog.Id))
            FKeyFocus = std::pair{dialog.Id, *owner};
        FInput->TapKey(key, modifiers);
        return ::testing::AssertionSuccess();
    }

    // Answers the dialog with a key and waits for it to go.
    ::testing::AssertionResult AnswerWithKey(const XWindow& dialog, KeySym key) {
        const auto pressed = PressKeyIn(dialog, key);
        return pressed ? WaitUntilGone(dialog) : pressed;
    }

    // The window as X has it now (a dialog changes its size, a window manager frames it late).
    std::optional<XWindow> Current(const XWindow& window) {
        const Window id = window.Id;
        return FindWindow(X(), [id](const XWindow& w) { return w.Id == id; });
    }

    // The exe's colour dialog's cell of `colour`, once the dialog shows its basic colours.
    std::optional<Point> WaitForCell(const XWindow& dialog, Rgb colour) {
        return PollUntil([&] { return BasicColourCell(Grab(X(), dialog.Geometry), colour); },
                         Deadline());
    }

    // Sets the colour dialog to `colour`, unconfirmed: in the exe's, a click on its basic
    // colour's cell; in the native one (GTK's, whose palette has no pure colours), with the
    // keyboard through its editor: Shift+F10 on the focused swatch offers "Customize", Enter
    // opens the editor, Tab selects its text field, where the colour goes in as "#RRGGBB" and
    // Enter applies it.
    ::testing::AssertionResult PickColour(const XWindow& dialog, Rgb colour) {
        if (Program() == Build::Exe) {
            const auto cell = WaitForCell(dialog, colour);
            if (!cell)
                return ::testing::AssertionFailure()
                       << "the dialog shows no basic colour " << colour;
            FInput->Click(cell->first, cell->second);
            return ::testing::AssertionSuccess();
        }
        const Image before = Grab(X(), dialog.Geometry);
        if (auto pressed = PressKeyIn(dialog, XK_F10, {XK_Shift_L}); !pressed)
            return pressed;
        // The popover's "Customize" over the swatches.
        if (!PollUntil([&] { return Changed(before, dialog.Geometry); }, Deadline()))
            return ::testing::AssertionFailure() << "Shift+F10 offered nothing in " << dialog;
        FInput->TapKey(XK_Return);
        // The editor takes another size than the palette of swatches.
        const Window id = dialog.Id;
        std::optional<XWindow> editor;
        if (!PollUntil(
                [&] {
                    editor = FindWindow(X(), [id](const XWindow& w) { return w.Id == id; });
                    return editor && !(editor->Geometry == dialog.Geometry);
                },
                Deadline()))
            return ::testing::AssertionFailure() << "the colour dialog opened no editor";
        FInput->TapKey(XK_Tab);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", colour.Hex());
        FInput->Type(hex);
        FInput->TapKey(XK_Return);
        // The editor's swatch of the current colour.
        if (!PollUntil([&] { return AnyOf(Grab(X(), editor->Geometry), colour); }, Deadline()))
            return ::testing::AssertionFailure() << "the editor did not take " << hex;
        return ::testing::AssertionSuccess();
    }

    // Confirms the colour dialog with a click on its button ("OK" in the exe's; in the native
    // one "Select", the default button, which stands in its bottom-right corner) or with the
    // keyboard (Enter in the exe's; Alt+S, the mnemonic of "Select", in the native one, whose
    // text field keeps Enter for itself).
    ::testing::AssertionResult ConfirmColourDialog(const XWindow& dialog, bool byClick = true) {
        if (Program() == Build::Exe)
            return byClick ? ClickButtonIn(dialog, "OK") : PressKeyIn(dialog, XK_Return);
        if (!byClick)
            return PressKeyIn(dialog, XK_s, {XK_Alt_L});
        const auto now = Current(dialog);
        if (!now)
            return ::testing::AssertionFailure() << dialog << " has gone";
        FInput->Click(now->Client.Right() - 20, now->Client.Bottom() - 20);
        return ::testing::AssertionSuccess();
    }

    // Cancels the colour dialog with its cancel button: a click on the exe's "キャンセル", the
    // native dialog's "Cancel" by its mnemonic, Alt+C.
    ::testing::AssertionResult CancelColourDialog(const XWindow& dialog) {
        if (Program() == Build::Exe)
            return ClickButtonIn(dialog, "キャンセル");
        return PressKeyIn(dialog, XK_c, {XK_Alt_L});
    }

    // Releases `button` on the swatch at `swatch`, picks `colour` in the colour dialog and
    // confirms it, or cancels the dialog with the colour picked.
    ::testing::AssertionResult ChooseColour(Point swatch, Rgb colour, unsigned button = 1,
                                            bool confirm = true) {
        const auto dialog = ClickForNewWindow(swatch, button);
        if (!dialog)
            return ::testing::AssertionFailure()
                   << "no colour dialog after the release:" << ShownText();
        if (auto picked = PickColour(*dialog, colour); !picked)
            return picked;
        const auto answered = confirm ? ConfirmColourDialog(*dialog) : CancelColourDialog(*dialog);
        return answered ? WaitUntilGone(*dialog) : answered;
    }

    // Clicks the button with this caption in a box of the program.
    ::testing::AssertionResult ClickButtonIn(const XWindow& dialog, const std::string& caption) {
        if (Program() == Build::Native) {
            const auto buttons = MessageButtons(dialog.Title);
            const auto it = std::find(buttons.begin(), buttons.end(), caption);
            if (it == buttons.end())
                return ::testing::AssertionFailure() << dialog << " has no button " << caption;
            const auto now = Current(dialog);
            if (!now)
                return ::testing::AssertionFailure() << dialog << " has gone";
            const Rect& r = now->Client;
            const int n = static_cast<int>(buttons.size());
            const int i = static_cast<int>(it - buttons.begin());
            FInput->Click(r.X + r.Width * (2 * i + 1) / (2 * n), r.Bottom() - 10);
            return ::testing::AssertionSuccess();
        }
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

    // Closes a box as its close box does: a click on it, where there is one (Wine's caption, a
    // window manager's frame); without a window manager, the native program's boxes have none,
    // and the close request that a close box sends comes straight from the test.
    ::testing::AssertionResult ClickCloseBoxOf(const XWindow& dialog) {
        if (Program() == Build::Native) {
            const auto now = Current(dialog);
            if (!now)
                return ::testing::AssertionFailure() << dialog << " has gone";
            if (FDesktop->Manager() == WindowManager::None) {
                RequestClose(X(), dialog.Id);
            } else {
                const auto [x, y] = CloseBox(now->Geometry, now->Client);
                FInput->Click(x, y);
            }
            return ::testing::AssertionSuccess();
        }
        const auto window = WinWindowOf(dialog);
        if (!window)
            return ::testing::AssertionFailure() << "Windows does not list " << dialog;
        const auto [x, y] = CloseBox(window->Outer, window->Client);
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

    // The palette's outer rectangle where it stood at start: Windows' for the exe, X's (a window
    // manager's frame, where one framed it) for the native program.
    Rect FPaletteOuter;
    // The exe's only.
    WinWindow FPaletteWin;
    // The dialog that PressKeyIn gave the keyboard, and the window that it belongs to.
    std::optional<std::pair<Window, Window>> FKeyFocus;

  private:
    bool Changed(const Image& before, const Rect& area) {
        const Image now = Grab(X(), area);
        for (int y = area.Y; y < area.Bottom(); ++y)
            for (int x = area.X; x < area.Right(); ++x)
                if (now.At(x, y) != before.At(x, y))
                    return true;
        return false;
    }

    std::optional<Rgb> FFace;
};

} // namespace e2e
