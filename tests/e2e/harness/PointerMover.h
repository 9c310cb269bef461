// A pointer that never rests: a thread of the harness's own moves it through XTest 100 times a
// second, on its own X connection, along a closed curve over an area of the screen, as a hand
// that keeps moving the mouse while something else happens (a message arrives, a dialog opens,
// the program ends).
//
// Pause() holds it still for a click of the test's own, which needs the pointer where the test
// put it; Resume() sets it going again.
#pragma once

#include "Types.h"
#include "XConnection.h"
#include "XInput.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace e2e {

class PointerMover {
  public:
    // Starts moving at once.
    PointerMover(const std::string& displayName, const Rect& area);
    PointerMover(const PointerMover&) = delete;
    PointerMover& operator=(const PointerMover&) = delete;
    ~PointerMover();

    // Returns once the pointer has stopped: no move follows until Resume().
    void Pause();
    void Resume();

    // How many moves it has made so far.
    long Moves() const { return FMoves.load(); }

  private:
    void Run();

    Rect FArea;
    std::unique_ptr<XConnection> FX;
    std::unique_ptr<XInput> FInput;
    std::atomic<long> FMoves{0};
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FPaused = false;
    bool FStopping = false;
    bool FHolding = false; // the thread has seen the pause and moves no more
    std::thread FThread;
};

} // namespace e2e
