/*
 * Answers questions about the screen by reading XRandR's monitors and properties of the root
 * window. WorkArea builds on PrimaryMonitor and tries ever coarser sources until one gives a
 * rectangle that is not empty. The property reads ask the server on each call, and what Xlib
 * allocates for them is freed before returning. A missing or unusable answer ends in a fallback,
 * not an error.
 */
#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace ui::gtk {

namespace {

// A CARDINAL property of the root window as numbers; empty when absent.
std::vector<long> RootCardinals(Display* display, const char* name) {
    // True means the atom is only looked up: if no client has ever named it, the property cannot
    // exist and the result is empty.
    const Atom property = XInternAtom(display, name, True);
    std::vector<long> values;
    if (property == None)
        return values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands over format 32 data as an array of long, even where long has 64 bits, so it
        // must not be read as 32-bit integers.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr)
        XFree(data);
    return values;
}

// Takes the rectangle as left, top, width and height. The caller must have checked that 4 * index
// + 3 is within the values.
TRect RectAt(const std::vector<long>& values, std::size_t index) {
    const std::size_t at = 4 * index;
    return TRect::FromSize(static_cast<int>(values[at]), static_cast<int>(values[at + 1]),
                           static_cast<int>(values[at + 2]), static_cast<int>(values[at + 3]));
}

} // namespace

TRect XScreen::PrimaryMonitor() const {
    const Window root = DefaultRootWindow(FDisplay);
    TRect primary = TRect::FromSize(0, 0, DisplayWidth(FDisplay, DefaultScreen(FDisplay)),
                                    DisplayHeight(FDisplay, DefaultScreen(FDisplay)));
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(FDisplay, root, True, &count);
    if (monitors == nullptr)
        return primary;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        // The first monitor stands in until one marked primary turns up, which ends the search.
        if (i == 0 || m.primary)
            primary = TRect::FromSize(m.x, m.y, m.width, m.height);
        if (m.primary)
            break;
    }
    XRRFreeMonitors(monitors);
    return primary;
}

TRect XScreen::WorkArea() const {
    const TRect monitor = PrimaryMonitor();
    const std::vector<long> current = RootCardinals(FDisplay, "_NET_CURRENT_DESKTOP");
    const long desktop = current.empty() ? 0 : current[0];
    // One rectangle per monitor, in the order of XRandR's monitors: the one that lies on the
    // primary monitor is its.
    const std::vector<long> perMonitor =
        RootCardinals(FDisplay, ("_GTK_WORKAREAS_D" + std::to_string(desktop)).c_str());
    // The division drops an incomplete rectangle at the end: 10 values give 2 rectangles.
    for (std::size_t i = 0; i + 1 <= perMonitor.size() / 4; ++i) {
        const TRect area = RectAt(perMonitor, i);
        // True only if the area lies wholly within the monitor. With the monitor at x 1920 to
        // 3840, an area from x 0 to 1920 fails and one from 1920 to 3840 can pass.
        if (!area.IsEmpty() && area.Intersect(monitor) == area)
            return area;
    }
    const std::vector<long> all = RootCardinals(FDisplay, "_NET_WORKAREA");
    const std::size_t index = static_cast<std::size_t>(desktop);
    // The property holds four values per desktop, so desktop 2 needs at least 12. Its area may
    // span several monitors, hence the cut to this one.
    if (all.size() >= 4 * (index + 1)) {
        const TRect area = RectAt(all, index).Intersect(monitor);
        if (!area.IsEmpty())
            return area;
    }
    return monitor;
}

// From the root window's RESOURCE_MANAGER property itself: Xlib's copy of it is the one it read
// when the display was opened.
int XScreen::PixelsPerInch() const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, DefaultRootWindow(FDisplay), XA_RESOURCE_MANAGER, 0, 1 << 16,
                           False, XA_STRING, &type, &format, &count, &after, &data) != Success ||
        data == nullptr || format != 8) {
        if (data != nullptr)
            XFree(data);
        return 96;
    }
    // Copied with its length, so that Xlib's buffer can be freed before the text is parsed.
    const std::string resources(reinterpret_cast<const char*>(data), count);
    XFree(data);
    XrmInitialize();
    const XrmDatabase database = XrmGetStringDatabase(resources.c_str());
    char* kind = nullptr;
    XrmValue value{};
    int dpi = 96;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &kind, &value) && value.addr != nullptr) {
        const double read = std::strtod(value.addr, nullptr);
        // Text that is not a number reads as 0 and so keeps 96, as does anything outside 24 to
        // 960; 95.6 becomes 96.
        if (read >= 24 && read <= 960)
            dpi = static_cast<int>(std::lround(read));
    }
    // The value's text belongs to the database, so this has to come after the number is read.
    XrmDestroyDatabase(database);
    return dpi;
}

} // namespace ui::gtk
