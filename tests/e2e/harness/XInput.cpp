/*
 * Plays pointer and keyboard events into the X server through XTest, and sets and reads the
 * keyboard focus. Clicks and key taps are built from single events, each followed by a sync, so
 * the server has taken one before the next is sent. Type() turns each character into a key and a
 * shift level and taps it; since keys go to the focused window, Focus() has to succeed first. The
 * connection is held by reference and must outlive this object.
 */
#include "XInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace e2e {

XInput::XInput(XConnection& x) : FX(x) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(FX.Raw(), &eventBase, &errorBase, &major, &minor)) {
        throw HarnessError("the X display has no XTest extension");
    }
}

void XInput::MoveTo(int x, int y) {
    XTestFakeMotionEvent(FX.Raw(), DefaultScreen(FX.Raw()), x, y, CurrentTime);
    FX.Sync();
}

void XInput::Press(unsigned button) {
    XTestFakeButtonEvent(FX.Raw(), button, True, CurrentTime);
    FX.Sync();
}

void XInput::Release(unsigned button) {
    XTestFakeButtonEvent(FX.Raw(), button, False, CurrentTime);
    FX.Sync();
}

void XInput::Click(int x, int y, unsigned button) {
    MoveTo(x, y);
    Press(button);
    Release(button);
}

void XInput::Key(KeySym key, bool down) {
    // XTest takes key codes, and one key carries several key syms: 'a' and 'A' usually give the
    // same code. No Shift is added here, so the caller must hold the modifiers itself.
    const KeyCode code = XKeysymToKeycode(FX.Raw(), key);
    if (code == 0) {
        throw HarnessError("no key code for the key sym " + std::to_string(key));
    }
    XTestFakeKeyEvent(FX.Raw(), code, down ? True : False, CurrentTime);
    FX.Sync();
}

void XInput::PressKey(KeySym key) {
    Key(key, true);
}

void XInput::ReleaseKey(KeySym key) {
    Key(key, false);
}

void XInput::TapKey(KeySym key, std::initializer_list<KeySym> modifiers) {
    for (const KeySym modifier : modifiers) {
        PressKey(modifier);
    }
    PressKey(key);
    ReleaseKey(key);
    // Released in reverse, as nested holds: for {Control, Shift} the order is Control down, Shift
    // down, key down and up, Shift up, Control up.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
        ReleaseKey(*it);
    }
}

void XInput::Type(const std::string& text) {
    for (const char c : text) {
        // The key syms of printable ASCII are the characters' codes.
        const auto key = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(FX.Raw(), key);
        if (code == 0) {
            throw HarnessError(std::string("no key types '") + c + "'");
        }
        // Level 0 is the bare key, level 1 the key with Shift. For 'A' on a US keyboard level 0
        // gives 'a', which differs, and level 1 gives 'A', so Shift is held.
        if (XkbKeycodeToKeysym(FX.Raw(), code, 0, 0) == key) {
            TapKey(key);
        } else if (XkbKeycodeToKeysym(FX.Raw(), code, 0, 1) == key) {
            TapKey(key, {XK_Shift_L});
        } else {
            throw HarnessError(std::string("no key types '") + c + "' on its first two levels");
        }
    }
}

bool XInput::Focus(Window window, const Deadline& deadline) {
    // The server refuses the focus to a window that is not viewable. That error is only counted;
    // the poll below decides the result.
    XSetInputFocus(FX.Raw(), window, RevertToParent, CurrentTime);
    FX.Sync();
    return PollUntil([&] { return Within(FocusedWindow(), window); }, deadline);
}

bool XInput::Within(Window inner, Window outer) {
    // Climbs from `inner` through its parents. The root window ends the climb before any
    // comparison, so focus on the root is never within a window, and a window that vanishes on the
    // way gives false.
    while (inner != 0 && inner != FX.Root()) {
        if (inner == outer)
            return true;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(FX.Raw(), inner, &root, &parent, &children, &count))
            return false;
        if (children != nullptr)
            XFree(children);
        inner = parent;
    }
    return false;
}

Window XInput::FocusedWindow() {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(FX.Raw(), &focused, &revert);
    // PointerRoot is a special value, not a window id, so it must not reach XQueryTree(). No focus
    // at all stays 0.
    return focused == PointerRoot ? FX.Root() : focused;
}

std::optional<Window> XInput::TransientFor(Window window) {
    Window owner = 0;
    if (XGetTransientForHint(FX.Raw(), window, &owner) && owner != 0)
        return owner;
    return std::nullopt;
}

} // namespace e2e
