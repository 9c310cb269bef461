// The soak's use of the program, drawn from its seed: the action that comes next, the choices
// that each action makes, and the pointer's moves at 100 Hz in between. Everything that the
// actions choose comes from this one stream, so that a seed gives the same sequence of actions
// again (how many of them fit in the run depends on the machine's speed); the checks draw their
// places from another, so that a check does not shift what follows it.
//
// It knows where it last put the pointer, which is where the next glide starts and where a
// check must not place it.
#pragma once

#include "Types.h"
#include "XInput.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace e2e::soak {

// What the run did, by kind, for its summary.
using Counts = std::map<std::string, long>;

enum class Action {
    Drag,
    SnapDrag,
    RightPress,
    ToggleBox,
    ColourConfirmed,
    ColourCancelled,
    UsageBox,
    CaptionDrag,
};

class SoakInput {
  public:
    // Starts with the pointer where OverlayE2e::Start put it.
    SoakInput(XInput& input, std::uint32_t seed, Counts& counts);

    int Random(int low, int high);

    // Moves the pointer to `to` in `steps` moves at 100 Hz.
    void Glide(Point to, int steps);

    // The pointer wanders through a few random places.
    void Wander();

    // The pointer goes straight to `to`, as a check or a click puts it.
    void MoveTo(Point to);
    void Click(Point at, unsigned button = 1);

    Point Pointer() const { return FPointer; }

    // Each action once, in an order of the seed's: the warm-up's tour, taken from the back.
    std::vector<Action> Tour();

    // An action drawn by its weight.
    Action NextAction();

  private:
    XInput& FInput;
    std::mt19937 FRandom;
    Counts& FCounts;
    Point FPointer{1010, 750};
};

} // namespace e2e::soak
