// The checks that the soak makes between its actions. An action sees only what it was after:
// an overlay that has stopped repainting, an error box or a leak report that opened on the way,
// or a press that went through the overlay would pass it by. So before each click on the
// palette, after each ruler move and at each sample the soak checks that the program still
// answers (a ruler's readout marker follows the pointer to two places in turn, which a frozen
// overlay cannot show); and after each action, that no window opened that the action did not
// open, and that no press reached the window beneath.
//
// This is the base of the soak's fixture, with the state of the run that the checks read: the
// actions (SoakActions.h) move the model and the pointer that the checks aim from, and count and
// log into the same record.
#pragma once

#include "PaletteE2e.h"
#include "SoakInput.h"
#include "SoakModel.h"

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace e2e::soak {

class SoakChecks : public PaletteE2e {
  protected:
    // The palette's outer rectangle where X has it now.
    Rect PaletteOuter();

    // One line of the run's log, for finding what came before a failure.
    void Log(const std::string& what) const;

    static std::string Text(Point p);

    // The readout marker of a shown ruler (`prefer` when it can) follows the pointer to two
    // places in turn. With `target`, the pointer ends where the cross-hair leaves `target` free,
    // and the overlay has painted since it got there.
    ::testing::AssertionResult Answers(std::optional<Point> target = std::nullopt,
                                       const Ruler* prefer = nullptr);

    // The screen at the first check that failed, as first-failure.ppm in the run's folder.
    void KeepScreen();

    // Fails for any window of the program beyond the palette and the overlay.
    ::testing::AssertionResult NoBox();

    // Every press goes to a place where the program shows something (a ruler, the palette, a
    // dialog); none may reach the window beneath.
    ::testing::AssertionResult NothingFellThrough();

    Rulers FRulers;
    // The seeded use, once the program has started.
    std::optional<SoakInput> FSoakInput;
    // The checks' own stream, seeded apart from the use.
    std::mt19937 FChecks;
    // The program's windows when it had just started: the palette, the overlay and the
    // application window.
    std::vector<Window> FKnown;
    Counts FCounts;
    // What every box seen said.
    std::vector<std::string> FBoxes;
    Clock::time_point FStart = Clock::now();
    // The run's folder, where there is one.
    std::string FOutDir;

  private:
    int CheckRandom(int low, int high);

    // A place for the pointer and the pixel of `ruler`'s inner frame row or column that its
    // readout marker then inverts to yellow, clear of everything else that the overlay may draw
    // there; and, with `target`, whose cross-hair lines leave `target` free.
    std::optional<std::pair<Point, Point>>
    CheckPlace(const Ruler& ruler, std::optional<Point> target, std::optional<Point> notAt);

    bool FScreenKept = false;
    std::size_t FPressesBeneath = 0;
};

} // namespace e2e::soak
