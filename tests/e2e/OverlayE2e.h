// What the measurement and drag tests share: quorvel.exe started over a window of a known
// colour on the default 1024 x 768 desktop, the palette's controls by caption, and waits for
// some pixel of a colour inside an area (real fonts differ, so a number is found by its colour,
// not its glyph shapes).
#pragma once

#include "Desktop.h"
#include "Inspector.h"
#include "Pixels.h"
#include "Programs.h"
#include "WindowBeneath.h"
#include "XInput.h"
#include "XWindows.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace e2e {

constexpr Rgb kWhite = Rgb::FromHex(0xFFFFFF);
constexpr Rgb kBlack = Rgb::FromHex(0x000000);
constexpr Rgb kBlue = Rgb::FromHex(0x0000FF);
constexpr Rgb kYellow = Rgb::FromHex(0xFFFF00); // inverted blue
constexpr Rgb kNavy = Rgb::FromHex(0x000080);
constexpr Rgb kGrey = Rgb::FromHex(0x808080);
constexpr Rgb kBeneath = Rgb::FromHex(0x30A050);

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
    // Starts `exe` (quorvel.exe unless another build of it is named) on a desktop with these
    // options, of the default screen size.
    void Start(const Desktop::Options& options = {}, const std::string& exe = QuorvelExe()) {
        FDesktop = &Desktop::Shared(options);
        FBeneath.emplace(FDesktop->DisplayName(), Rect{0, 0, 1024, 768}, kBeneath);
        FInput.emplace(X());
        FInput->MoveTo(1010, 750);
        FQuorvel = FDesktop->StartWine(exe);
        FPalette = WaitForWindow(X(), QuorvelPalette(FQuorvel.Pid()), Deadline(kStartWait));
        ASSERT_TRUE(FPalette) << "no palette window";
        // The rulers' frames at the work area's corner: the overlay is up and painted.
        const Rect area = options.WorkArea.value_or(Rect{0, 0, 1024, 768});
        ASSERT_TRUE(
            WaitForPixels(X(), {{area.X + 300, area.Y, kBlue}, {area.X, area.Y + 300, kBlue}}));
    }

    XConnection& X() { return FDesktop->X(); }

    // The screen centre of the palette's control with this caption.
    void ControlCentre(const std::string& caption, int& x, int& y) {
        const Inspector inspector(*FDesktop);
        const auto windows = inspector.Windows();
        const auto palette = std::find_if(windows.begin(), windows.end(), [&](const WinWindow& w) {
            return w.XWindowId == FPalette->Id;
        });
        ASSERT_NE(palette, windows.end()) << "Windows does not list the palette";
        const auto controls = inspector.Controls(palette->Handle);
        const auto it = std::find_if(controls.begin(), controls.end(),
                                     [&](const WinControl& c) { return c.Text == caption; });
        ASSERT_NE(it, controls.end()) << "no control " << caption;
        x = it->Outer.X + it->Outer.Width / 2;
        y = it->Outer.Y + it->Outer.Height / 2;
    }

    Desktop* FDesktop = nullptr;
    std::optional<WindowBeneath> FBeneath;
    std::optional<XInput> FInput;
    Process FQuorvel;
    std::optional<XWindow> FPalette;
};

} // namespace e2e
