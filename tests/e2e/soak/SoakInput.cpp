/*
 * Turns one seeded random stream into pointer moves and a choice of actions, and sends the moves
 * and clicks on to XInput. Each move or click also updates FPointer, from which the next glide
 * starts. Every draw advances the shared stream, so one draw more or less in an action changes the
 * choices that follow it.
 */
#include "SoakInput.h"

#include "SoakModel.h"
#include "Wait.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace e2e::soak {

namespace {

constexpr std::chrono::milliseconds kStep{10};

} // namespace

SoakInput::SoakInput(XInput& input, std::uint32_t seed, Counts& counts)
    : FInput(input), FRandom(seed), FCounts(counts) {}

int SoakInput::Random(int low, int high) {
    return std::uniform_int_distribution(low, high)(FRandom);
}

void SoakInput::Glide(Point to, int steps) {
    const Point from = FPointer;
    auto next = Clock::now();
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from 0 to 10
        // in 4 steps gives 2, 5, 7, 10.
        FPointer = {from.first + (to.first - from.first) * i / steps,
                    from.second + (to.second - from.second) * i / steps};
        FInput.MoveTo(FPointer.first, FPointer.second);
        ++FCounts["pointer moves"];
        // The pace of the moves, not a wait for something to happen.
        next += kStep;
        // Sleeping until a fixed time, not for a fixed span, keeps delays from adding up; a late
        // step is followed at once by the next.
        std::this_thread::sleep_until(next);
    }
}

void SoakInput::Wander() {
    for (int leg = Random(1, 3); leg > 0; --leg)
        Glide({Random(0, kScreenWidth - 1), Random(0, kScreenHeight - 1)}, Random(10, 60));
}

void SoakInput::MoveTo(Point to) {
    FPointer = to;
    FInput.MoveTo(to.first, to.second);
}

void SoakInput::Click(Point at, unsigned button) {
    FPointer = at;
    FInput.Click(at.first, at.second, button);
}

std::vector<Action> SoakInput::Tour() {
    std::vector<Action> tour{Action::Drag,      Action::SnapDrag,        Action::RightPress,
                             Action::ToggleBox, Action::ColourConfirmed, Action::ColourCancelled,
                             Action::UsageBox,  Action::CaptionDrag};
    std::shuffle(tour.begin(), tour.end(), FRandom);
    return tour;
}

Action SoakInput::NextAction() {
    // Weights: mostly ruler work, often the palette, now and then a dialog.
    static const std::pair<Action, int> kWeights[] = {
        {Action::Drag, 30},      {Action::SnapDrag, 12},       {Action::RightPress, 12},
        {Action::ToggleBox, 14}, {Action::ColourConfirmed, 5}, {Action::ColourCancelled, 5},
        {Action::UsageBox, 4},   {Action::CaptionDrag, 18},
    };
    // The weights add up to 100, so each pick falls in one entry: 45 loses 30 for Drag and 12 for
    // SnapDrag, and the 3 left is below RightPress's 12. A changed weight needs another to balance
    // it.
    int pick = Random(0, 99);
    for (const auto& [action, weight] : kWeights) {
        if (pick < weight)
            return action;
        pick -= weight;
    }
    return Action::Drag;
}

} // namespace e2e::soak
