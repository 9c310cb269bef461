// What the measurement and drag tests share, for either build: the program started over a window
// of a known colour on the default 1024 x 768 desktop, the palette's client area and its controls
// by the layout, and waits for some pixel of a colour inside an area (real fonts differ, so a
// number is found by its colour, not its glyph shapes).
#pragma once

#include "Desktop.h"
#include "Inspector.h"
#include "PaletteLayout.h"
#include "Pixels.h"
#include "Programs.h"
#include "WindowBeneath.h"
#include "XInput.h"
#include "XWindows.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace e2e {

constexpr Rgb kWhite = Rgb::FromHex(0xFFFFFF);
constexpr Rgb kBlack = Rgb::FromHex(0x000000);
constexpr Rgb kBlue = Rgb::FromHex(0x0000FF);
constexpr Rgb kYellow = Rgb::FromHex(0xFFFF00); // inverted blue
constexpr Rgb kNavy = Rgb::FromHex(0x000080);
constexpr Rgb kGrey = Rgb::FromHex(0x808080);
constexpr Rgb kSilver = Rgb::FromHex(0xC0C0C0);
constexpr Rgb kBeneath = Rgb::FromHex(0x30A050);
// The native program's theme, Adwaita: its window background (the palette's face), its text
// colour (the system's window text, which the overlay's numbers take) and the fill of a checked
// check box.
constexpr Rgb kAdwaitaFace = Rgb::FromHex(0xF6F5F4);
constexpr Rgb kAdwaitaText = Rgb::FromHex(0x2E3436);
constexpr Rgb kAdwaitaChecked = Rgb::FromHex(0x3584E4);

inline bool AnyOf(const Image& image, Rgb colour) {
    const Rect& a = image.Area();
    for (int y = a.Y; y < a.Bottom(); ++y)
        for (int x = a.X; x < a.Right(); ++x)
            if (image.At(x, y) == colour)
                return true;
    return false;
}

// Waits until `area` holds (or, with `present` false, no longer holds) a pixel of `colour`.
inline ::testing::AssertionResult WaitForColourIn(XConnection& x, const Rect& area, Rgb colour,
                                                  bool present = true) {
    if (PollUntil([&] { return AnyOf(Grab(x, area), colour) == present; }, Deadline()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << area << (present ? " shows no " : " still shows ") << colour;
}

class OverlayE2e : public ::testing::Test {
  protected:
    // Starts the build of the program that `options` names, on a desktop with these options of
    // the default screen size, over a window beneath that fills the screen; `process` says where
    // its output goes.
    void Start(const Desktop::Options& options = {}, const Process::Options& process = {}) {
        FDesktop = &Desktop::Shared(options);
        FBeneath.emplace(FDesktop->DisplayName(), Rect{0, 0, 1024, 768}, kBeneath,
                         options.Manager != WindowManager::None);
        FInput.emplace(X());
        FInput->MoveTo(1010, 750);
        FQuorvel = FDesktop->StartQuorvel(process);
        FPalette = WaitForWindow(X(), QuorvelPalette(FQuorvel.Pid()), Deadline(kStartWait));
        ASSERT_TRUE(FPalette) << "no palette window";
        if (options.Manager != WindowManager::None) {
            // The window manager frames the palette after it has shown, and the program then
            // moves the frame's corner where the palette starts: (35, 35).
            const Window id = FPalette->Id;
            const auto framed = WaitForWindow(
                X(),
                [id](const XWindow& w) {
                    return w.Id == id && !(w.Geometry == w.Client) && w.Geometry.X == 35 &&
                           w.Geometry.Y == 35;
                },
                Deadline());
            ASSERT_TRUE(framed) << "the palette's frame did not come to (35, 35):" << [&] {
                std::ostringstream shown;
                for (const XWindow& w : TopLevelWindows(X()))
                    if (w.Id == id)
                        shown << " " << w.Geometry << ", client " << w.Client;
                return shown.str();
            }();
            FPalette = framed;
        }
        // The rulers' frames at the work area's corner: the overlay is up and painted.
        const Rect area = options.WorkArea.value_or(Rect{0, 0, 1024, 768});
        ASSERT_TRUE(
            WaitForPixels(X(), {{area.X + 300, area.Y, kBlue}, {area.X, area.Y + 300, kBlue}}));
        if (Program() == Build::Native) {
            // A person clicks what the palette shows: GTK lays out and draws its controls after
            // the window has come up, the checked boxes of the rulers among them.
            ASSERT_TRUE(WaitForColourIn(X(), FPalette->Client, kAdwaitaChecked))
                << "the palette's check boxes are not drawn";
        }
    }

    XConnection& X() { return FDesktop->X(); }
    Build Program() const { return FDesktop->Program(); }
    // The system's window text colour, in which the overlay writes its numbers: Windows' black,
    // Adwaita's dark grey.
    Rgb WindowText() const { return Program() == Build::Exe ? kBlack : kAdwaitaText; }
    // A length of the palette's layout at the desktop's resolution.
    int Scaled(int length) const { return ScaledTo(length, FDesktop->PixelsPerInch()); }

    // The palette's client area on the screen, where the palette stood at start: as Windows
    // knows it for the exe, as X has it for the native program.
    Rect PaletteClientArea() {
        if (!FPaletteClientArea) {
            if (Program() == Build::Native) {
                FPaletteClientArea = FPalette->Client;
            } else {
                for (const WinWindow& w : Inspector(*FDesktop).Windows())
                    if (w.XWindowId == FPalette->Id)
                        FPaletteClientArea = w.Client;
                if (!FPaletteClientArea)
                    throw HarnessError("Windows does not list the palette");
            }
        }
        return *FPaletteClientArea;
    }

    // The screen rectangle of the palette's check box, panel or swatch with this caption or
    // name, by the layout.
    Rect ControlPlace(const std::string& caption) {
        const auto at96 = LayoutPlaceOf(caption);
        if (!at96)
            throw HarnessError("the palette's layout has no control " + caption);
        return OnScreen(PaletteClientArea(), *at96, FDesktop->PixelsPerInch());
    }

    Point ControlCentre(const std::string& caption) {
        const Rect r = ControlPlace(caption);
        return {r.X + r.Width / 2, r.Y + r.Height / 2};
    }

    Desktop* FDesktop = nullptr;
    std::optional<WindowBeneath> FBeneath;
    std::optional<XInput> FInput;
    Process FQuorvel;
    std::optional<XWindow> FPalette;
    std::optional<Rect> FPaletteClientArea;
};

} // namespace e2e
