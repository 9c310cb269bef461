// The headless backend's mouse, routed as Windows routes it: to the window holding the capture,
// else to the topmost window that shows a pixel under the point (a layered window's key pixels
// are neither shown nor hit), and there to the check box under the point. A press activates the
// window it lands on; a disabled window takes nothing. A window hears that the mouse left its
// client area, as TrackMouseEvent reports it, unless it holds the capture. A second press of the
// same button on a form's window within Windows' double-click time (500 ms) and rectangle (4 x 4
// pixels) comes as a double click's. The check boxes take the capture on a left press and toggle
// on the release that ends over them, as the system's do.
#pragma once

#include "ui/Platform.h"

#include <optional>

namespace ui::headless {

class HeadlessPlatform;
class HeadlessWindow;
class HeadlessCheckBox;

class HeadlessMouse {
  public:
    explicit HeadlessMouse(HeadlessPlatform& platform) : FPlatform(platform) {}
    HeadlessMouse(const HeadlessMouse&) = delete;
    HeadlessMouse& operator=(const HeadlessMouse&) = delete;

    void Route(MouseAction action, TMouseButton button, TPoint screen);
    // There is one mouse capture: whoever held it loses it when another takes it. A form's window
    // hears of it (as WM_CAPTURECHANGED tells it); a pressed check box simply stops being pressed.
    // Nothing takes it from another program.
    void CaptureFor(HeadlessWindow& window) { TakeCapture(&window, nullptr); }
    void StealCapture() { TakeCapture(nullptr, nullptr); }
    // A window that lets its own capture go is not told that it lost it.
    void ReleaseCaptureOf(const HeadlessWindow& window);
    // The space bar on a box that takes the focus: it toggles.
    void PressSpaceOn(HeadlessCheckBox& box);
    // They are gone: nothing is routed to them any more.
    void Forget(const HeadlessWindow& window);
    void Forget(const HeadlessCheckBox& box);

  private:
    void ToCheckBox(HeadlessCheckBox& box, MouseAction action, TMouseButton button,
                    TShiftState shift, TPoint screen);
    void TakeCapture(HeadlessWindow* window, HeadlessCheckBox* box);
    void Over(HeadlessWindow* window);
    // Whether this press is the second of a double click; a double click's own second press
    // starts nothing.
    bool SecondPress(TMouseButton button, TPoint screen);

    struct Press {
        TMouseButton Button;
        TPoint At;
        unsigned long long Time;
    };

    HeadlessPlatform& FPlatform;
    HeadlessWindow* FCaptureWindow = nullptr;
    HeadlessCheckBox* FCaptureBox = nullptr;
    // The window whose client area the mouse is over, as far as that window has heard.
    HeadlessWindow* FOver = nullptr;
    std::optional<Press> FLastPress;
    TShiftState FButtons = 0;
};

} // namespace ui::headless
