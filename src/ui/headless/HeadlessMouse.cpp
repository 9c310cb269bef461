/*
 * Plays the system's part in delivering the mouse: Route takes a screen position, finds who should
 * get the event and passes it on in that receiver's own coordinates. A capture comes before the
 * hit test, a check box's before a window's. The held buttons, the window under the mouse and the
 * last press are kept between calls, and the Forget methods clear pointers to windows and boxes
 * that go away.
 */
#include "HeadlessMouse.h"

#include "HeadlessCheckBox.h"
#include "HeadlessPlatform.h"
#include "HeadlessWindow.h"

#include <cstdlib>

namespace ui::headless {

namespace {

TShiftState ButtonFlag(TMouseButton b) {
    return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}

constexpr unsigned long long kDoubleClickTime = 500;
constexpr int kDoubleClickReach = 2; // either way from the first press

} // namespace

void HeadlessMouse::Route(MouseAction action, TMouseButton button, TPoint screen) {
    // The buttons change before the shift state is taken, so a press includes its own button and a
    // release no longer does.
    if (action == MouseAction::Down)
        FButtons |= ButtonFlag(button);
    else if (action == MouseAction::Up)
        FButtons &= ~ButtonFlag(button);
    const TShiftState shift = FButtons;
    if (FCaptureBox != nullptr) {
        ToCheckBox(*FCaptureBox, action, button, shift, screen);
        return;
    }
    HeadlessWindow* w = FCaptureWindow;
    if (w == nullptr) {
        w = FPlatform.WindowAt(screen);
        HeadlessCheckBox* box =
            w != nullptr && w->Enabled() ? FPlatform.CheckBoxAt(*w, screen) : nullptr;
        // A check box counts as outside its window, so moving onto one makes the window hear that
        // the mouse left. During a capture this step is not reached.
        Over(w != nullptr && w->Enabled() && box == nullptr ? w : nullptr);
        if (w == nullptr || !w->Enabled())
            return;
        // A press on a check box activates the window too, before the box gets it.
        if (action == MouseAction::Down)
            FPlatform.Activate(*w);
        if (box != nullptr) {
            ToCheckBox(*box, action, button, shift, screen);
            return;
        }
    }
    // SecondPress changes what it remembers, so it must run for presses only; the order of the &&
    // sees to that.
    const TShiftState extra =
        action == MouseAction::Down && SecondPress(button, screen) ? ssDouble : 0;
    const TRect client = w->ClientRect();
    w->Host().HostMouse(action, button, shift | extra,
                        {screen.X - client.Left, screen.Y - client.Top});
}

// A second press clears the memory, so a third starts afresh: presses in one place at 1000, 1400
// and 1600 ms count as single, double, single.
bool HeadlessMouse::SecondPress(TMouseButton button, TPoint screen) {
    const unsigned long long now = FPlatform.Now();
    const bool second = FLastPress && FLastPress->Button == button &&
                        now - FLastPress->Time <= kDoubleClickTime &&
                        std::abs(screen.X - FLastPress->At.X) <= kDoubleClickReach &&
                        std::abs(screen.Y - FLastPress->At.Y) <= kDoubleClickReach;
    if (second)
        FLastPress.reset();
    else
        FLastPress = Press{button, screen, now};
    return second;
}

void HeadlessMouse::Over(HeadlessWindow* window) {
    if (window == FOver)
        return;
    HeadlessWindow* left = FOver;
    // Set before the host is told, so that a call back into this class already sees the new
    // window.
    FOver = window;
    if (left != nullptr)
        left->Host().HostMouseLeave();
}

// Only a release over the box that still holds the capture from its press is a click. The box
// toggles on that click before its owner hears of the release.
void HeadlessMouse::ToCheckBox(HeadlessCheckBox& box, MouseAction action, TMouseButton button,
                               TShiftState shift, TPoint screen) {
    const TRect r = box.ScreenRect();
    if (action == MouseAction::Down && button == mbLeft) {
        // Also takes the capture from a window that holds one, which is told of its loss before
        // the box's host hears of the press.
        TakeCapture(nullptr, &box);
    } else if (action == MouseAction::Up && button == mbLeft && FCaptureBox == &box) {
        FCaptureBox = nullptr;
        if (r.Contains(screen))
            box.SetChecked(!box.Checked());
    }
    box.Host().HostCheckBoxMouse(action, button, shift, {screen.X - r.Left, screen.Y - r.Top});
}

void HeadlessMouse::TakeCapture(HeadlessWindow* window, HeadlessCheckBox* box) {
    // A window that takes the capture again is no loser and hears nothing.
    HeadlessWindow* loser = FCaptureWindow != window ? FCaptureWindow : nullptr;
    FCaptureWindow = window;
    FCaptureBox = box;
    if (window != nullptr)
        FOver = window;
    if (loser != nullptr)
        loser->Host().HostCaptureLost();
}

// Unlike TakeCapture, this sends no notice of loss, and it leaves another window's capture alone.
void HeadlessMouse::ReleaseCaptureOf(const HeadlessWindow& window) {
    if (FCaptureWindow == &window)
        FCaptureWindow = nullptr;
}

// A box outside the tab order cannot have the focus, so the space bar does nothing to it.
void HeadlessMouse::PressSpaceOn(HeadlessCheckBox& box) {
    if (!box.Params().TabStop)
        return;
    box.SetChecked(!box.Checked());
}

void HeadlessMouse::Forget(const HeadlessWindow& window) {
    if (FCaptureWindow == &window)
        FCaptureWindow = nullptr;
    if (FOver == &window)
        FOver = nullptr;
}

void HeadlessMouse::Forget(const HeadlessCheckBox& box) {
    if (FCaptureBox == &box)
        FCaptureBox = nullptr;
}

} // namespace ui::headless
