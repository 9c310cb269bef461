// An X display of the harness's own on Xvfb, so that the tests see only their own windows, on a
// screen of the size they ask for, whatever desktop (if any) the tests run on.
//
// -displayfd lets Xvfb pick a free display number and say when it accepts clients; -noreset
// keeps root-window properties such as _NET_WORKAREA when the last client leaves.
#pragma once

#include "Process.h"

#include <string>

namespace e2e {

struct ScreenSize {
    int Width = 1024;
    int Height = 768;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

class Xvfb {
  public:
    // Starts Xvfb with a 24-bit screen of `size` and waits until it accepts clients.
    explicit Xvfb(ScreenSize size);
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", for DISPLAY.
    const std::string& DisplayName() const { return FDisplayName; }

  private:
    // What Xvfb says (mostly harmless complaints about display numbers in use), shown only when
    // it fails to start.
    OutputFile FLog;
    Process FProcess;
    std::string FDisplayName;
};

} // namespace e2e
