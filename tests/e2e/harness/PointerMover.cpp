#include "PointerMover.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace e2e {

namespace {

// One move every 10 ms, the rate at which the program samples the pointer.
constexpr std::chrono::milliseconds kStep{10};

} // namespace

// The connection and XTest are made here, so that a display that cannot be reached fails the
// caller, not the thread.
PointerMover::PointerMover(const std::string& displayName, const Rect& area)
    : FArea(area), FX(std::make_unique<XConnection>(displayName)),
      FInput(std::make_unique<XInput>(*FX)), FThread([this] { Run(); }) {}

void PointerMover::Run() {
    auto next = std::chrono::steady_clock::now();
    for (long step = 0;; ++step) {
        {
            std::unique_lock lock(FMutex);
            if (FPaused) {
                FHolding = true;
                FChanged.notify_all();
                FChanged.wait(lock, [this] { return !FPaused || FStopping; });
                FHolding = false;
                next = std::chrono::steady_clock::now();
            }
            if (FStopping)
                return;
        }
        // A Lissajous figure whose periods (3 and 4.3 s) share no short multiple, so that the
        // pointer crosses every part of the area, the rulers among them, again and again.
        const double t = static_cast<double>(step) * 0.01;
        const double u = (std::sin(2 * std::numbers::pi * t / 3.0) + 1) / 2;
        const double v = (std::sin(2 * std::numbers::pi * t / 4.3) + 1) / 2;
        FInput->MoveTo(FArea.X + static_cast<int>(std::lround(u * (FArea.Width - 1))),
                       FArea.Y + static_cast<int>(std::lround(v * (FArea.Height - 1))));
        ++FMoves;
        // The pace of the moves, not a wait for something to happen.
        next += kStep;
        std::this_thread::sleep_until(next);
    }
}

PointerMover::~PointerMover() {
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void PointerMover::Pause() {
    std::unique_lock lock(FMutex);
    FPaused = true;
    FChanged.wait(lock, [this] { return FHolding; });
}

void PointerMover::Resume() {
    {
        const std::lock_guard lock(FMutex);
        FPaused = false;
    }
    FChanged.notify_all();
}

} // namespace e2e
