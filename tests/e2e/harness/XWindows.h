// The top-level X windows of the display as the tests find them: by title, by the pid that Wine
// puts on them (_NET_WM_PID, the pid of the `wine` process), with their place on the screen,
// and waits for one to appear or to go.
//
// Without a window manager, Wine's top-level windows are children of the root window, listed
// in stacking order; a window counts as shown when it is viewable (mapped).
#pragma once

#include "Wait.h"
#include "XConnection.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

struct XWindow {
    Window Id = 0;
    // _NET_WM_NAME (UTF-8), else WM_NAME.
    std::string Title;
    std::optional<pid_t> Pid;
    // Outer rectangle in screen pixels.
    Rect Geometry;
    bool Viewable = false;
};

std::ostream& operator<<(std::ostream& out, const XWindow& window);

// The root window's children, bottom of the stack first.
std::vector<XWindow> TopLevelWindows(XConnection& x);

using WindowMatch = std::function<bool(const XWindow&)>;
// Shown windows with this title / of this pid. Note that a program's hidden application window
// can be a shown 1x1 X window with the program's title.
WindowMatch Titled(std::string title);
WindowMatch OfPid(pid_t pid);

std::optional<XWindow> FindWindow(XConnection& x, const WindowMatch& match);
std::optional<XWindow> WaitForWindow(XConnection& x, const WindowMatch& match,
                                     const Deadline& deadline);
// True once no shown window matches.
bool WaitForNoWindow(XConnection& x, const WindowMatch& match, const Deadline& deadline);

} // namespace e2e
