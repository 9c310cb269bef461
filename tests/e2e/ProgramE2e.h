// What the tests of the program's dialogs and windows share, beyond OverlayE2e: the palette as
// Windows knows it, the program's windows that open after a given moment, answering a dialog
// with a key, and a listing of what is shown for failure messages.
#pragma once

#include "OverlayE2e.h"

#include <X11/keysym.h>
#include <sstream>
#include <vector>

namespace e2e {

class ProgramE2e : public OverlayE2e {
  protected:
    // Starts the program as Start() does, on a desktop with these options; the test waits for
    // the overlay's pixels itself.
    void StartOn(const Desktop::Options& options) {
        FDesktop = &Desktop::Shared(options);
        FBeneath.emplace(FDesktop->DisplayName(),
                         Rect{0, 0, options.Screen.Width, options.Screen.Height}, kBeneath);
        FInput.emplace(X());
        FInput->MoveTo(options.Screen.Width - 14, options.Screen.Height - 18);
        FQuorvel = FDesktop->StartWine(QuorvelExe());
        FPalette = WaitForWindow(X(), QuorvelPalette(FQuorvel.Pid()), Deadline(kStartWait));
        ASSERT_TRUE(FPalette) << "no palette window;" << Shown();
    }

    // The program's palette, as Windows lists it now.
    std::optional<WinWindow> PaletteWindow() {
        for (const WinWindow& w : Inspector(*FDesktop).Windows())
            if (w.XWindowId == FPalette->Id)
                return w;
        return std::nullopt;
    }

    // The X windows shown now, to tell a window that opens later from them.
    std::vector<Window> ShownNow() {
        std::vector<Window> shown;
        for (const XWindow& w : TopLevelWindows(X()))
            if (w.Viewable)
                shown.push_back(w.Id);
        return shown;
    }

    // A window of the program, wider than the 1x1 application window, that was not shown in
    // `before`.
    WindowMatch NewProgramWindow(std::vector<Window> before) const {
        const pid_t pid = FQuorvel.Pid();
        return [pid, before = std::move(before)](const XWindow& w) {
            return OfPid(pid)(w) && w.Geometry.Width > 1 &&
                   std::find(before.begin(), before.end(), w.Id) == before.end();
        };
    }

    // Gives the dialog the keyboard focus, taps the key and waits for the dialog to go.
    ::testing::AssertionResult AnswerWithKey(const XWindow& dialog, KeySym key) {
        if (!FInput->Focus(dialog.Id))
            return ::testing::AssertionFailure() << dialog << " did not take the focus";
        FInput->TapKey(key);
        const Window id = dialog.Id;
        if (!WaitForNoWindow(
                X(), [id](const XWindow& w) { return w.Id == id; }, Deadline()))
            return ::testing::AssertionFailure() << dialog << " is still open;" << Shown();
        return ::testing::AssertionSuccess();
    }

    // The shown windows, one a line, for a failure message.
    std::string Shown() {
        std::ostringstream text;
        for (const XWindow& w : TopLevelWindows(X()))
            if (w.Viewable)
                text << "\n  " << w;
        return text.str();
    }
};

} // namespace e2e
