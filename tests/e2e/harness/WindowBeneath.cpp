/*
 * Creates a window filled with one colour, on a connection of its own, and collects the button
 * presses sent to it. The constructor returns only when the screen shows the colour at the centre
 * of the area. Presses arrive as X events and are moved into FPresses whenever Presses is called.
 */
#include "WindowBeneath.h"

#include "Pixels.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {

WindowBeneath::WindowBeneath(const std::string& displayName, const Rect& area, Rgb colour,
                             bool managed)
    : FX(displayName) {
    Display* display = FX.Raw();
    const int screen = DefaultScreen(display);
    XColor exact{};
    // X colour channels have 16 bits; times 257 maps 0 to 0 and 255 to 65535, the full range.
    exact.red = static_cast<unsigned short>(colour.R * 257);
    exact.green = static_cast<unsigned short>(colour.G * 257);
    exact.blue = static_cast<unsigned short>(colour.B * 257);
    if (!XAllocColor(display, DefaultColormap(display, screen), &exact)) {
        throw HarnessError("cannot allocate the colour " + ToString(colour));
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixel = exact.pixel;
    // With override_redirect a window manager leaves the window alone, so a managed one must not
    // set it.
    attributes.override_redirect = managed ? False : True;
    attributes.event_mask = ButtonPressMask;
    FWindow =
        XCreateWindow(display, FX.Root(), area.X, area.Y, static_cast<unsigned>(area.Width),
                      static_cast<unsigned>(area.Height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    XStoreName(display, FWindow, "quorvel-e2e window beneath");
    // The type is set before mapping, so a window manager finds it when it first handles the
    // window.
    if (managed) {
        const Atom desktop = FX.Intern("_NET_WM_WINDOW_TYPE_DESKTOP");
        XChangeProperty(display, FWindow, FX.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&desktop), 1);
    }
    XMapWindow(display, FWindow);
    const int centreX = area.X + area.Width / 2;
    const int centreY = area.Y + area.Height / 2;
    if (!WaitForPixel(FX, centreX, centreY, colour)) {
        throw HarnessError("the window beneath did not show its colour " + ToString(colour));
    }
}

WindowBeneath::~WindowBeneath() {
    XDestroyWindow(FX.Raw(), FWindow);
    FX.Sync();
}

const std::vector<WindowBeneath::Press>& WindowBeneath::Presses() {
    Display* display = FX.Raw();
    // The round trip brings in the events that the server has already sent; False keeps them in
    // the queue for the loop below.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // Other events are taken off the queue and dropped. Presses add up over calls, so the
        // returned list still holds the earlier ones.
        if (event.type == ButtonPress && event.xbutton.window == FWindow) {
            FPresses.push_back({event.xbutton.x_root, event.xbutton.y_root, event.xbutton.button});
        }
    }
    return FPresses;
}

std::ostream& operator<<(std::ostream& out, const WindowBeneath::Press& press) {
    return out << "button " << press.Button << " at (" << press.X << ", " << press.Y << ")";
}

} // namespace e2e
