#include "XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {

std::optional<XWindow> Describe(XConnection& x, Window id) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.Raw(), id, &attributes)) {
        return std::nullopt;
    }
    int screenX = 0;
    int screenY = 0;
    Window child = 0;
    XTranslateCoordinates(x.Raw(), id, x.Root(), 0, 0, &screenX, &screenY, &child);
    XWindow window;
    window.Id = id;
    window.Geometry = {screenX - attributes.border_width, screenY - attributes.border_width,
                       attributes.width + 2 * attributes.border_width,
                       attributes.height + 2 * attributes.border_width};
    window.Viewable = attributes.map_state == IsViewable;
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
    return [pid](const XWindow& w) { return w.Viewable && w.Pid == pid; };
}

std::optional<XWindow> FindWindow(XConnection& x, const WindowMatch& match) {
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
    return PollUntil([&] { return !FindWindow(x, match); }, deadline);
}

} // namespace e2e
