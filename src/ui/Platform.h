// The one interface through which the toolkit reaches the operating system. Each backend
// implements it; nothing else in the toolkit or the program knows which one runs. A backend only
// draws, stacks and reports: every rule of behaviour (whose click or hover it is, how the forms
// stand around a dialog) is the toolkit's, which tells the backend what to do. Events come up
// through the host interfaces, which the toolkit implements, from the backends and the tests'
// synthetic input alike.
#pragma once

#include "Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class TBitmap;

enum class MouseAction { Down, Move, Up };

// The colours the system's look decides, by their role.
enum class ColorRole { WindowText, ButtonFace, ButtonHighlight, ButtonShadow };

// A font by its part, which each backend maps to a face of its system (the interface's face; the
// fixed-width face of figures), and its character height in pixels (negative, as the platform's
// font height: -11 is 11-pixel characters).
enum class FontRole { Interface, Figures };
struct FontSpec {
    FontRole Role = FontRole::Interface;
    int Height = -11;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Glyph coverage of a text run, one byte per pixel (0 or 1: text is never antialiased, so no
// fringe of blended key colour can appear on the overlay). Width x Height is the text's cell
// extent; a solid-brush text fills exactly that rectangle.
struct TextMask {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Bits;
};

// ---- Up: what a form's window tells the toolkit ----------------------------------------
class IFormHost {
  public:
    virtual ~IFormHost() = default;
    // The window moved, or its size changed (the form reads its peer); reported at once, also
    // from inside IFormPeer::SetBounds and SetClientSize.
    virtual void HostMoved() = 0;
    virtual void HostResized() = 0;
    // The window is asked to close (its close box, Alt+F4, a request from outside).
    virtual void HostCloseRequested() = 0;
    // The session is about to end (log-off or shut-down): true lets it end.
    virtual bool HostQueryEndSession() = 0;
    // The primary monitor's work area changed.
    virtual void HostWorkAreaChanged() = 0;
    // The window's resolution changed; `suggested` is the outer rectangle the system suggests.
    virtual void HostDpiChanged(int pixelsPerInch, const TRect& suggested) = 0;
    // The window must show `area` (client pixels): the toolkit composes what is pending, then
    // the backend copies `area` from HostSurface().
    virtual void HostPaint(const TRect& area) = 0;
    virtual const TBitmap& HostSurface() const = 0;
    // Every press, move and release over the client area, or anywhere while the window holds the
    // capture (client pixels); a double click's second press with ssDouble. The toolkit decides
    // what each means.
    virtual void HostMouse(MouseAction action, TMouseButton button, TShiftState shift,
                           TPoint client) = 0;
    // The mouse left the client area (for another window or a check box) without a capture.
    virtual void HostMouseLeave() = 0;
    // The window lost a mouse capture that the toolkit did not release itself.
    virtual void HostCaptureLost() = 0;
    virtual TCursor HostCursorAt(TPoint client) = 0;
};

// ---- Down: a form's native window ------------------------------------------------------
struct FormWindowParams {
    std::string ClassName; // the form's class ("TForm1"), also its window's
    std::string Caption;
    bool ToolWindow = false; // a tool window's frame with caption and close box; else none
    bool StayOnTop = false;
    TRect Bounds;          // outer, screen pixels
    TColor Background = 0; // resolved RGB
};

class IFormPeer {
  public:
    virtual ~IFormPeer() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // Outer bounds and client area in screen pixels. SetBounds moves at once.
    virtual void SetBounds(const TRect& outer) = 0;
    virtual TRect Bounds() const = 0;
    virtual TRect ClientRect() const = 0;
    // Resizes so that the client area is width x height, keeping the outer top-left corner.
    virtual void SetClientSize(int width, int height) = 0;
    // Into the stay-on-top band, or out of it (to the front of the ordinary windows).
    virtual void SetStayOnTop(bool on) = 0;
    // A disabled window takes no input: a press on it goes nowhere.
    virtual void SetEnabled(bool enabled) = 0;
    // Pixels of exactly `key` are neither shown nor hit; false where the system cannot.
    virtual bool SetColorKey(TColor key) = 0;
    // Shown with activation, and BringToFront, put it at the front of its band.
    virtual void Show(bool activate) = 0;
    virtual void Hide() = 0;
    virtual void BringToFront() = 0;
    // Maximised state (only before the first show, from the start-up request).
    virtual void SetMaximized(bool on) = 0;
    // Marks client areas to be copied from the host's frame; Update() copies them now.
    virtual void Invalidate(const TRect& client) = 0;
    virtual void Update() = 0;
    // All mouse input comes to this window until released (or taken: HostCaptureLost).
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
};

// ---- A native check box in a form's window: the system draws it, toggles it on a click and
// the space bar and moves the focus with Tab in TabOrder; the rest is the toolkit's. ---------
struct CheckBoxParams {
    std::string Caption;
    TRect Bounds; // in the parent's client pixels
    bool Visible = true;
    bool Checked = false;
    bool TabStop = true;
    int TabOrder = 0;
    FontSpec Font;
};

class ICheckBoxHost {
  public:
    virtual ~ICheckBoxHost() = default;
    // The mouse on the box (its own pixels); a toggling release after the box has toggled.
    virtual void HostCheckBoxMouse(MouseAction action, TMouseButton button, TShiftState shift,
                                   TPoint local) = 0;
};

class ICheckBoxPeer {
  public:
    virtual ~ICheckBoxPeer() = default;
    virtual void SetBounds(const TRect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetFont(const FontSpec& font) = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual bool Checked() const = 0;
};

// ---- The application as a whole --------------------------------------------------------
class IApplicationHost {
  public:
    virtual ~IApplicationHost() = default;
    virtual void HostMinimize() = 0;
    virtual void HostRestore() = 0;
    // The task-bar entry's Close; the session's end now, which ends the program inside the call.
    virtual void HostCloseRequested() = 0;
    virtual void HostEndSession() = 0;
};

enum class ShowCommand { Normal, Maximized, MinimizedNoActivate };
enum class DialogIcon { None, Question, Error };

struct MessageDialogParams {
    std::string Caption;
    std::string Text;
    DialogIcon Icon = DialogIcon::None;
    std::vector<std::string> Buttons; // left to right
    int DefaultButton = 0;            // Enter, and the initial focus
    int CancelButton = 0;             // Esc and the close box
};

class ITimerPeer {
  public:
    virtual ~ITimerPeer() = default;
};

class IPlatform {
  public:
    virtual ~IPlatform() = default;
    // The application (the task-bar entry) and the message loop, which runs until PostQuit.
    virtual void SetApplicationHost(IApplicationHost* host) = 0;
    virtual void SetApplicationTitle(const std::string& title) = 0;
    virtual ShowCommand StartupShowCommand() = 0;
    virtual void SetApplicationMinimized(bool minimized) = 0;
    virtual void RunMessageLoop() = 0;
    virtual void PostQuit(int exitCode) = 0;

    // A form's window (hidden), a check box, a timer ticking through the loop; nullptr if refused.
    virtual std::unique_ptr<IFormPeer> CreateFormWindow(IFormHost& host,
                                                        const FormWindowParams& params) = 0;
    virtual std::unique_ptr<ICheckBoxPeer> CreateCheckBox(IFormPeer& parent, ICheckBoxHost& host,
                                                          const CheckBoxParams& params) = 0;
    virtual std::unique_ptr<ITimerPeer> CreateTimer(unsigned intervalMs,
                                                    std::function<void()> onTick) = 0;

    // The forms' shown windows from the front of the stacking order, and the active one if any.
    virtual std::vector<IFormPeer*> FormStack() = 0;
    virtual IFormPeer* ActiveForm() = 0;
    // Screen and input.
    virtual TPoint CursorPos() = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual TRect WorkArea() = 0;
    virtual TColor SystemColor(ColorRole role) = 0;
    virtual int PixelsPerInch() = 0;
    // Nothing when the system refuses the font; the toolkit asks again at the next paint.
    virtual std::optional<TextMask> RenderText(const FontSpec& font, std::string_view utf8) = 0;

    // Modal dialogs, owned by the active window, each with its own loop until it closes; the
    // toolkit has stood the forms aside and puts them back. PickColor: false for Cancel, close
    // and refusal alike. MessageDialog: the chosen button's index, -1 when refused.
    virtual bool PickColor(TColor& color, std::array<TColor, 16>& customColors) = 0;
    virtual int MessageDialog(const MessageDialogParams& params) = 0;
    // The stop icon and OK; `taskModal` (no owner) where no form may be left (start, leak report).
    virtual void ErrorBox(const std::string& caption, const std::string& text, bool taskModal) = 0;

    // The running executable's path (UTF-8), and the version structure's bytes as the file at
    // `path` holds them (32-bit form, UTF-16 texts), read afresh; empty if none or unreadable.
    virtual std::string ExeName() = 0;
    virtual std::vector<std::uint8_t> FileVersionResource(const std::string& path) = 0;
    // At the end, everything the program made gone: what it left allocated, reported.
    virtual void ReportMemoryLeaks() = 0;
};

} // namespace ui
