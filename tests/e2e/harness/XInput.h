// Mouse and keyboard input as a person's, through XTest: the X server routes it like real
// input, so a click lands on whatever window is under the pointer and is clickable there.
//
// Keys go to the window that has the keyboard focus, and without a window manager nothing gives
// it: Focus() sets it and waits until the server reports it (never synthetic events sent to a
// window, which leave keys stuck in Wine).
#pragma once

#include "Wait.h"
#include "XConnection.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace e2e {

class XInput {
  public:
    // Throws HarnessError when the display has no XTest extension.
    explicit XInput(XConnection& x);

    void MoveTo(int x, int y);
    // Buttons 1 (left), 2 (middle), 3 (right), at the pointer's place.
    void Press(unsigned button);
    void Release(unsigned button);
    void Click(int x, int y, unsigned button = 1);

    void PressKey(KeySym key);
    void ReleaseKey(KeySym key);
    // Holds the modifiers, taps the key, lets the modifiers go (e.g. TapKey(XK_F4, {XK_Alt_L}),
    // with the key syms of <X11/keysym.h>).
    void TapKey(KeySym key, std::initializer_list<KeySym> modifiers = {});
    // Types printable ASCII text, with Shift where the keyboard map has a character on a key's
    // second level ('#' on a US keyboard).
    void Type(const std::string& text);

    // Gives the window the keyboard focus; false if the server does not report it, on the
    // window or on a window inside it, by the deadline. (GTK, told by a window manager to take
    // the focus, puts it on an input-only child of its top-level window.)
    bool Focus(Window window, const Deadline& deadline = Deadline());
    // The window that has the keyboard focus (the root window when it has reverted there).
    Window FocusedWindow();
    // The window that `window` belongs to (its WM_TRANSIENT_FOR, which Wine sets on an owned
    // window), if it names one.
    std::optional<Window> TransientFor(Window window);

  private:
    // Whether `inner` is `outer` or a window inside it.
    bool Within(Window inner, Window outer);
    void Key(KeySym key, bool down);

    XConnection& FX;
};

} // namespace e2e
