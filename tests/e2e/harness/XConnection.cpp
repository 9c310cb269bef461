/*
 * Opens one Xlib connection to a display and reads and writes window properties over it. X errors
 * go to a counter shared by the whole process; Sync() compares it before and after a round trip,
 * and that is how the two setters learn that the server refused their change. The property readers
 * leave the counter alone: a missing property, another format or a failed request all read as
 * absent.
 */
#include "XConnection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

// Xlib takes one error handler for the whole process; every connection of the harness counts
// into it.
int gXErrors = 0;

// Xlib ignores the result; that the handler returns at all keeps the process alive. A lost
// connection is no X error and does not come here.
int CountXError(Display*, XErrorEvent*) {
    ++gXErrors;
    return 0;
}

} // namespace

XConnection::XConnection(const std::string& displayName)
    : FDisplay(XOpenDisplay(displayName.c_str())) {
    if (FDisplay == nullptr) {
        throw HarnessError("cannot connect to the X display " + displayName);
    }
    // Set only after the display has opened. When the constructor throws above, the destructor
    // does not run, so XCloseDisplay() never gets a null display.
    XSetErrorHandler(CountXError);
    FRoot = DefaultRootWindow(FDisplay);
}

XConnection::~XConnection() {
    XCloseDisplay(FDisplay);
}

int XConnection::ScreenWidth() const {
    return DisplayWidth(FDisplay, DefaultScreen(FDisplay));
}

int XConnection::ScreenHeight() const {
    return DisplayHeight(FDisplay, DefaultScreen(FDisplay));
}

bool XConnection::Sync() {
    // Only errors that arrive during this call count: with the counter at 3, a refused queued
    // request makes it 4 and the result false. An error that an earlier round trip already brought
    // in is part of `before`.
    const int before = gXErrors;
    XSync(FDisplay, False);
    return gXErrors == before;
}

Atom XConnection::Intern(const char* name) const {
    return XInternAtom(FDisplay, name, False);
}

std::vector<long> XConnection::Cardinals(Window window, const char* property) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The length is in 32-bit units, so 4096 allows 16,384 bytes and longer text is cut there. A
    // property that exists but is empty gives an empty string, not nothing.
    if (XGetWindowProperty(FDisplay, window, Intern(property), 0, 1 << 16, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands 32-bit items over as longs, whatever the width of long.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

std::optional<std::string> XConnection::Text(Window window, const char* property) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> text;
    if (XGetWindowProperty(FDisplay, window, Intern(property), 0, 4096, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8) {
        text.emplace(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

Window XConnection::SelectionOwner(const char* selection) const {
    return XGetSelectionOwner(FDisplay, Intern(selection));
}

void XConnection::SetResources(const std::string& resources) {
    XChangeProperty(FDisplay, FRoot, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    if (!Sync()) {
        throw HarnessError("cannot set RESOURCE_MANAGER on the root window");
    }
}

void XConnection::SetWorkArea(const Rect& workArea) {
    // Format 32 makes Xlib read an array of longs, so an array of int would be misread where long
    // has 64 bits.
    const long values[4] = {workArea.X, workArea.Y, workArea.Width, workArea.Height};
    XChangeProperty(FDisplay, FRoot, Intern("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), 4);
    if (!Sync()) {
        throw HarnessError("cannot set _NET_WORKAREA on the root window");
    }
}

} // namespace e2e
