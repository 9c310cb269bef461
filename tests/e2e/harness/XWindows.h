// The top-level X windows of the display as the tests find them: by title, by the pid that the
// program puts on them (_NET_WM_PID: for the exe the pid of the `wine` process), with their place
// on the screen, and waits for one to appear or to go; and what a desktop asks of a window (a
// move, a close request), for the tests to ask it as a window manager or a task bar would.
//
// Without a window manager, the programs' top-level windows are children of the root window,
// listed in stacking order. A window manager puts each window that it manages (the client, which
// carries the title and the pid) into a frame of its own: then the root window's child is the
// frame, which holds the place in the stacking order and on the screen. A window counts as shown
// when it is viewable (mapped).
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
    // The client: the program's own window (the root window's child when nothing frames it).
    Window Id = 0;
    // _NET_WM_NAME (UTF-8), else WM_NAME.
    std::string Title;
    std::optional<pid_t> Pid;
    // Outer rectangle in screen pixels: the frame's, where a window manager framed the client.
    Rect Geometry;
    // The client's rectangle in screen pixels (for the exe, the whole window that Wine draws
    // with its caption).
    Rect Client;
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

// Asks for the client's outer corner at (x, y), as a window manager's move or `xdotool
// windowmove` does: without a window manager the window moves at once, with one it decides.
void RequestMove(XConnection& x, Window client, int screenX, int screenY);
// Has the X server close the connection of the client that made the window, as `xkill` does.
void KillClientOf(XConnection& x, Window window);
// Waits until the window manager has handled every event that the server sent it before now: it
// asks the window manager for a new window's frame extents (_NET_REQUEST_FRAME_EXTENTS), which
// the window manager answers in turn with the property _NET_FRAME_EXTENTS. False if no answer
// comes by the deadline.
bool CatchUpWithWindowManager(XConnection& x, const Deadline& deadline);
// Sends the client a close request (WM_DELETE_WINDOW), as a window manager's close box, a task
// bar's Close or Alt+F4 under a window manager does.
void RequestClose(XConnection& x, Window client);

} // namespace e2e
