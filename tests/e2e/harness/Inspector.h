// What Windows itself knows of the windows in the Wine session, read by running the harness's
// inspector.exe there: classes, extended styles, child controls with their texts and check
// states; and the hands to press a button or post a message to a window.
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
};

std::ostream& operator<<(std::ostream& out, const WinWindow& window);
std::ostream& operator<<(std::ostream& out, const WinControl& control);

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

  private:
    std::string Run(const std::vector<std::string>& args) const;

    const Desktop& FDesktop;
    std::string FExe;
};

} // namespace e2e
