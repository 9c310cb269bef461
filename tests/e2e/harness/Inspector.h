// What Windows itself knows of the windows in the Wine session, read by running the harness's
// inspector.exe there: classes, extended styles, child controls with their texts and check
// states, what the system counts for a process; and the hands to press a button or post a
// message to a window.
//
// Each call runs one wine process (about a second, more when Wine's 32-bit side is emulated),
// so a test reads once and checks many things in what it read.
#pragma once

#include "Desktop.h"
#include "Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Hwnd = std::uint32_t;

struct WinWindow {
    Hwnd Handle = 0;
    long Pid = 0; // Wine's process id, not the Linux pid
    std::string Class;
    std::string Title;
    Rect Outer;  // GetWindowRect
    Rect Client; // the client area, in screen pixels
    std::uint32_t ExStyle = 0;
    bool Topmost = false;
    bool Layered = false;
    bool ToolWindow = false;
    unsigned long XWindowId = 0; // Wine's X window for it, 0 when unknown
    Hwnd Owner = 0;              // GW_OWNER
};

struct WinControl {
    Hwnd Handle = 0;
    Hwnd Parent = 0;
    std::string Class;
    std::string Text;
    Rect Outer;
    bool Visible = false;
    bool Enabled = false;
    // BM_GETCHECK of a check box or radio button (0, 1, 2); nothing for other controls.
    std::optional<int> Checked;
};

struct WinScreen {
    int Width = 0;
    int Height = 0;
    Rect WorkArea;
    Rgb ButtonFace;        // GetSysColor(COLOR_BTNFACE)
    bool Themed = false;   // IsThemeActive
    int PixelsPerInch = 0; // GetDeviceCaps(LOGPIXELSY) of the screen
};

// What Windows counts for a process, each only where the system reports it (Wine 8 reports the
// handles and threads, but not the GDI and USER objects).
struct WinResources {
    std::optional<long> GdiObjects;  // GetGuiResources
    std::optional<long> UserObjects; // GetGuiResources
    std::optional<long> Handles;     // open kernel object handles, in the system's handle list
    std::optional<long> Threads;     // in the system's process list
};

std::ostream& operator<<(std::ostream& out, const WinWindow& window);
std::ostream& operator<<(std::ostream& out, const WinControl& control);

// The numbers of the window messages and their arguments that the tests post or send, as
// Windows defines them.
namespace msg {
constexpr std::uint32_t kClose = 0x0010;           // WM_CLOSE
constexpr std::uint32_t kQueryEndSession = 0x0011; // WM_QUERYENDSESSION
constexpr std::uint32_t kEndSession = 0x0016;      // WM_ENDSESSION
constexpr std::uint32_t kSysCommand = 0x0112;      // WM_SYSCOMMAND
constexpr std::uint32_t kLogOff = 0x80000000;      // ENDSESSION_LOGOFF
constexpr std::uint32_t kScMinimize = 0xF020;      // SC_MINIMIZE
constexpr std::uint32_t kScRestore = 0xF120;       // SC_RESTORE
} // namespace msg

class Inspector {
  public:
    explicit Inspector(const Desktop& desktop);

    // The visible top-level windows, top of the Z order first.
    std::vector<WinWindow> Windows() const;
    // A window's child controls, in Z order.
    std::vector<WinControl> Controls(Hwnd window) const;
    WinScreen Screen() const;

    // BM_CLICK, sent: returns once the button's window has handled the click.
    void Click(Hwnd button) const;
    void Post(Hwnd window, std::uint32_t message, std::uint32_t wParam = 0,
              std::uint32_t lParam = 0) const;
    // Moves a top-level window's outer corner, without activating it or changing its place in
    // the Z order.
    void Move(Hwnd window, int x, int y) const;
    // Gives a window or a control this size, keeping its place, without activating it.
    void Resize(Hwnd window, int width, int height) const;

  private:
    std::string Run(const std::vector<std::string>& args) const;

    const Desktop& FDesktop;
    std::string FExe;
};

// A message sent to a window the way the system sends one (WM_QUERYENDSESSION, WM_ENDSESSION):
// the sender waits for the window procedure's reply. The inspector that sends it runs in the
// background meanwhile, so that the test can answer whatever the window shows before replying.
class SentMessage {
  public:
    struct Reply {
        // What the window procedure returned, when it returned.
        std::optional<long> Result;
        // The sender's error when no reply came (the receiver ended first, for example).
        std::optional<long> Failure;
    };

    SentMessage(const Desktop& desktop, Hwnd window, std::uint32_t message,
                std::uint32_t wParam = 0, std::uint32_t lParam = 0);
    SentMessage(const SentMessage&) = delete;
    SentMessage& operator=(const SentMessage&) = delete;

    // The reply once the sender has it, or nothing if it still waits at the deadline.
    std::optional<Reply> WaitForReply(const Deadline& deadline);

  private:
    OutputFile FOutput;
    Process FSender;
};

// The counts of WinResources for a process (by Windows' process id, as WinWindow::Pid gives
// it), read by an inspector that runs in the background, so that the test goes on meanwhile.
class ResourceQuery {
  public:
    ResourceQuery(const Desktop& desktop, long windowsPid);
    ResourceQuery(const ResourceQuery&) = delete;
    ResourceQuery& operator=(const ResourceQuery&) = delete;

    // The counts once the inspector has them, or nothing if it still runs at the deadline.
    // Throws HarnessError when it could not read them (the process has gone, for example).
    std::optional<WinResources> WaitForResult(const Deadline& deadline);

  private:
    OutputFile FOutput;
    OutputFile FErrors;
    Process FReader;
};

} // namespace e2e
