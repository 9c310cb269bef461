/*
 * Reads the root window's children into XWindow snapshots, searches them, and sends windows the
 * requests a desktop would. Each search and each try of a wait lists the windows anew, so an
 * XWindow tells only how things stood when it was read. The functions that move, close or kill
 * return once the server has handled the request, not once the program has reacted; a test that
 * depends on the outcome has to wait for it.
 */
#include "XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <utility>

namespace e2e {

namespace {

// The window's rectangle in screen pixels, border included, and whether it is viewable.
std::optional<std::pair<Rect, bool>> Place(XConnection& x, Window id) {
    XWindowAttributes attributes;
    // Fails when the window has gone since it was listed.
    if (!XGetWindowAttributes(x.Raw(), id, &attributes)) {
        return std::nullopt;
    }
    int screenX = 0;
    int screenY = 0;
    Window child = 0;
    // Translates the window's origin, which lies inside the border, so the border is taken off
    // again. An origin at (12, 32) with a border of 2 and a size of 300x200 gives the rectangle
    // (10, 30), 304x204.
    XTranslateCoordinates(x.Raw(), id, x.Root(), 0, 0, &screenX, &screenY, &child);
    const Rect rect{screenX - attributes.border_width, screenY - attributes.border_width,
                    attributes.width + 2 * attributes.border_width,
                    attributes.height + 2 * attributes.border_width};
    return std::pair{rect, attributes.map_state == IsViewable};
}

bool Managed(XConnection& x, Window id) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A read of length 0 fetches no contents, only the property's type, which stays 0 when the
    // window has no WM_STATE.
    const bool has =
        XGetWindowProperty(x.Raw(), id, x.Intern("WM_STATE"), 0, 0, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        type != 0;
    if (data != nullptr) {
        XFree(data);
    }
    return has;
}

// The client in a window manager's frame: the window below it that the window manager marked
// as managed (WM_STATE), a level or two down; the window itself where nothing framed it.
Window ClientOf(XConnection& x, Window topLevel) {
    // Searches level by level, so the managed window nearest the top wins. The three rounds look
    // at the window itself, its children and its grandchildren; a window that vanishes meanwhile
    // just adds no children.
    std::vector<Window> level{topLevel};
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<Window> below;
        for (const Window id : level) {
            if (Managed(x, id)) {
                return id;
            }
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree(x.Raw(), id, &root, &parent, &children, &count) && children != nullptr) {
                below.insert(below.end(), children, children + count);
                XFree(children);
            }
        }
        level = std::move(below);
    }
    return topLevel;
}

std::optional<XWindow> Describe(XConnection& x, Window topLevel) {
    const auto outer = Place(x, topLevel);
    if (!outer) {
        return std::nullopt;
    }
    const Window id = ClientOf(x, topLevel);
    // Without a frame both rectangles are the same, and the one already read is used again.
    const auto client = id == topLevel ? outer : Place(x, id);
    if (!client) {
        return std::nullopt;
    }
    XWindow window;
    window.Id = id;
    window.Geometry = outer->first;
    window.Client = client->first;
    // A frame can be mapped while the client in it is not, so both must be viewable.
    window.Viewable = outer->second && client->second;
    // WM_NAME stands in only when _NET_WM_NAME is absent; one that is present but empty gives an
    // empty title.
    window.Title = x.Text(id, "_NET_WM_NAME").value_or(x.Text(id, "WM_NAME").value_or(""));
    const auto pid = x.Cardinals(id, "_NET_WM_PID");
    if (!pid.empty()) {
        window.Pid = static_cast<pid_t>(pid.front());
    }
    // A window destroyed while it was being read is left out.
    if (!x.Sync()) {
        return std::nullopt;
    }
    return window;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const XWindow& window) {
    out << "X window 0x" << std::hex << window.Id << std::dec << " \"" << window.Title << "\"";
    if (window.Pid) {
        out << " pid " << *window.Pid;
    }
    return out << " at " << window.Geometry << (window.Viewable ? "" : " (not shown)");
}

std::vector<XWindow> TopLevelWindows(XConnection& x) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<XWindow> windows;
    if (!XQueryTree(x.Raw(), x.Root(), &root, &parent, &children, &count)) {
        return windows;
    }
    // The server lists children from the bottom of the stack up, and that order is kept. Windows
    // that could not be described are skipped, so the result can be shorter than `count`.
    for (unsigned i = 0; i < count; ++i) {
        if (auto window = Describe(x, children[i])) {
            windows.push_back(std::move(*window));
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

WindowMatch Titled(std::string title) {
    return [title = std::move(title)](const XWindow& w) { return w.Viewable && w.Title == title; };
}

WindowMatch OfPid(pid_t pid) {
    // A window without _NET_WM_PID has an empty Pid, which equals no pid.
    return [pid](const XWindow& w) { return w.Viewable && w.Pid == pid; };
}

std::optional<XWindow> FindWindow(XConnection& x, const WindowMatch& match) {
    // When several windows match, the first is the lowest in the stacking order.
    for (auto& window : TopLevelWindows(x)) {
        if (match(window)) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<XWindow> WaitForWindow(XConnection& x, const WindowMatch& match,
                                     const Deadline& deadline) {
    return PollUntil([&] { return FindWindow(x, match); }, deadline);
}

bool WaitForNoWindow(XConnection& x, const WindowMatch& match, const Deadline& deadline) {
    // The matches from Titled() and OfPid() demand a viewable window, so with them a window that
    // is merely hidden counts as gone.
    return PollUntil([&] { return !FindWindow(x, match); }, deadline);
}

void RequestMove(XConnection& x, Window client, int screenX, int screenY) {
    XMoveWindow(x.Raw(), client, screenX, screenY);
    x.Sync();
}

void RequestClose(XConnection& x, Window client) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = x.Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x.Intern("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected. That program decides what to do, so the window may stay
    // open.
    XSendEvent(x.Raw(), client, False, NoEventMask, &event);
    x.Sync();
}

void KillClientOf(XConnection& x, Window window) {
    // Every window of that connection goes, not just this one. Pass the client's id: a frame
    // belongs to the window manager, which would be disconnected instead.
    XKillClient(x.Raw(), window);
    x.Sync();
}

bool CatchUpWithWindowManager(XConnection& x, const Deadline& deadline) {
    // A new window for each call, so an answer to an earlier call cannot be taken for this one. It
    // is never mapped, so the window manager has no reason to frame it.
    const Window probe = XCreateSimpleWindow(x.Raw(), x.Root(), 0, 0, 1, 1, 0, 0, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = x.Intern("_NET_REQUEST_FRAME_EXTENTS");
    event.xclient.format = 32;
    // Goes to the root window with the substructure masks, because the window manager selects
    // those events there.
    XSendEvent(x.Raw(), x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    x.Sync();
    const bool answered =
        PollUntil([&] { return !x.Cardinals(probe, "_NET_FRAME_EXTENTS").empty(); }, deadline);
    XDestroyWindow(x.Raw(), probe);
    x.Sync();
    return answered;
}

} // namespace e2e
