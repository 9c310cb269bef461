// The one interface through which the toolkit reaches the operating system. Each backend
// implements it; nothing else in the toolkit or the program knows which one runs.
//
// A backend only draws, stacks and reports: every rule of behaviour (which control a click or a
// hover belongs to, how a form paints, how the forms stand around a modal dialog) lives in the
// toolkit, which tells the backend what to do. Events come back up through the host interfaces
// below, which the toolkit implements; the backends and the tests' synthetic input use exactly
// these calls.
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

// A font as the backend renders it: face name and character height in pixels (negative, as
// the platform's font height: -11 is 11-pixel characters).
struct FontSpec {
    std::string Name;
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
    // The window moved, or its size changed (the form reads the new place from its peer). The
    // backend reports both synchronously, also from inside IFormPeer::SetBounds and
    // SetClientSize, as Windows does.
    virtual void HostMoved() = 0;
    virtual void HostResized() = 0;
    // The window is asked to close: its close box, Alt+F4, its system menu's Close, or a close
    // request from outside.
    virtual void HostCloseRequested() = 0;
    // The session is about to end (log-off or shut-down): true lets it end.
    virtual bool HostQueryEndSession() = 0;
    // The primary monitor's work area changed.
    virtual void HostWorkAreaChanged() = 0;
    // The display's resolution for the window changed to `pixelsPerInch`; `suggested` is the
    // outer rectangle (screen pixels) the system suggests for the window at it.
    virtual void HostDpiChanged(int pixelsPerInch, const TRect& suggested) = 0;
    // The window must show `area` (client coordinates): compose whatever is pending. The
    // backend then copies `area` from HostSurface().
    virtual void HostPaint(const TRect& area) = 0;
    virtual const TBitmap& HostSurface() const = 0;
    // The mouse over the client area, or anywhere while the window holds the capture, in client
    // coordinates. Every press, move and release is reported as it happens, the second press of
    // a double click as a press with ssDouble; the toolkit decides what it means.
    virtual void HostMouse(MouseAction action, TMouseButton button, TShiftState shift,
                           TPoint client) = 0;
    // The mouse left the client area (onto another window, a native control or off the window)
    // while the window did not hold the capture.
    virtual void HostMouseLeave() = 0;
    // The window lost a mouse capture that the toolkit did not release itself.
    virtual void HostCaptureLost() = 0;
    virtual TCursor HostCursorAt(TPoint client) = 0;
};

// ---- Down: a form's native window ------------------------------------------------------
struct FormWindowParams {
    std::string ClassName; // the form's class name, also the window class name ("TForm1")
    std::string Caption;
    bool ToolWindow = false; // tool-window frame with caption and close button; else borderless
    bool StayOnTop = false;
    TRect Bounds;          // outer, screen pixels
    TColor Background = 0; // resolved RGB
};

class IFormPeer {
  public:
    virtual ~IFormPeer() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // Outer bounds in screen pixels. Moves at once; HostMoved / HostResized reach the host before
    // this returns.
    virtual void SetBounds(const TRect& outer) = 0;
    virtual TRect Bounds() const = 0;
    // Client area in screen pixels.
    virtual TRect ClientRect() const = 0;
    // Resizes so that the client area is width x height, keeping the outer top-left corner.
    virtual void SetClientSize(int width, int height) = 0;
    // Into the band of stay-on-top windows, above every other, or out of it (in its place among
    // the ordinary windows, at their front).
    virtual void SetStayOnTop(bool on) = 0;
    // A disabled window takes no mouse or keyboard input (a press on it goes nowhere).
    virtual void SetEnabled(bool enabled) = 0;
    // Pixels of exactly `key` are neither shown nor hit. Returns false where the platform has
    // no layered windows; the window then stays opaque.
    virtual bool SetColorKey(TColor key) = 0;
    // Shown with activation comes to the front of its band too.
    virtual void Show(bool activate) = 0;
    virtual void Hide() = 0;
    // To the front of its band, without activation.
    virtual void BringToFront() = 0;
    // Maximised state (only before the first show, from the start-up request).
    virtual void SetMaximized(bool on) = 0;
    // Marks client areas as needing a copy from the host's frame; Update() copies them now.
    virtual void Invalidate(const TRect& client) = 0;
    virtual void Update() = 0;
    // Every mouse event goes to this window until ReleaseCapture (or another window takes it,
    // which HostCaptureLost reports).
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
};

// ---- A native check box, a child of a form's window ------------------------------------
// The system draws it, toggles it on a click and on the space bar and moves the focus with Tab
// in the order of TabOrder; everything else about it is the toolkit's.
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
    // The mouse on the box, in its own pixels. A left release that toggles the box is reported
    // after the box has toggled.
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
    // The task-bar entry's Close (a close request to the application window).
    virtual void HostCloseRequested() = 0;
    // The session ends now (log-off or shut-down): end the program from inside this call.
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

    // Application window (the task-bar entry) and the message loop.
    virtual void SetApplicationHost(IApplicationHost* host) = 0;
    virtual void SetApplicationTitle(const std::string& title) = 0;
    virtual ShowCommand StartupShowCommand() = 0;
    virtual void SetApplicationMinimized(bool minimized) = 0;
    // Dispatches messages until PostQuit; returns at once on a backend without a loop.
    virtual void RunMessageLoop() = 0;
    virtual void PostQuit(int exitCode) = 0;

    // A form's window, made hidden; a check box, made visible as asked. nullptr when refused.
    virtual std::unique_ptr<IFormPeer> CreateFormWindow(IFormHost& host,
                                                        const FormWindowParams& params) = 0;
    virtual std::unique_ptr<ICheckBoxPeer> CreateCheckBox(IFormPeer& parent, ICheckBoxHost& host,
                                                          const CheckBoxParams& params) = 0;
    // A periodic timer whose ticks arrive through the message loop; nullptr when refused.
    virtual std::unique_ptr<ITimerPeer> CreateTimer(unsigned intervalMs,
                                                    std::function<void()> onTick) = 0;

    // The forms' windows that are shown, from the front of the stacking order to the back, and
    // the one that is active (nullptr when the active window is none of them).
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

    // Modal dialogs, owned by the active window, which they disable while they are open; each
    // runs its own message loop until it closes. The toolkit has already stood the forms aside
    // (disabled but for the owner, out of the stay-on-top band) and puts them back afterwards.
    // The colour dialog answers false for Cancel, its close and a refusal alike (the system's
    // tells them apart to nobody); the message dialog gives the index of the chosen button, or
    // -1 when it was refused.
    virtual bool PickColor(TColor& color, std::array<TColor, 16>& customColors) = 0;
    virtual int MessageDialog(const MessageDialogParams& params) = 0;
    // The system message box with the stop icon and OK; `taskModal` for boxes shown when no
    // form may be there any more (start-up failure, leak report): owned by no window then.
    virtual void ErrorBox(const std::string& caption, const std::string& text, bool taskModal) = 0;

    // The running executable's path (UTF-8), and the version resource of the executable file at
    // `path`: its version structure's bytes as the file holds them (the 32-bit form, texts in
    // UTF-16), read afresh at each call; empty when the file has none or cannot be read.
    virtual std::string ExeName() = 0;
    virtual std::vector<std::uint8_t> FileVersionResource(const std::string& path) = 0;

    // At program end, after everything the program made is gone: the leak report, where the
    // platform keeps count of allocations.
    virtual void ReportMemoryLeaks() = 0;
};

} // namespace ui
