// The in-memory backend for tests: a virtual primary screen and work area, a settable cursor,
// a manual clock that fires timers, synthetic mouse and keyboard input routed as the real
// platform routes it (layered key pixels let the mouse through, a left press captures), scripted
// answers for the dialogs and a record of every message box.
//
// Like the real program, a program on it has its heap counted from the moment the platform
// stands (see LeakCounter.h), and its leak report at the end lists what the program left
// allocated. What the virtual machine keeps for itself and for the tests (its window list, the
// records of dialogs and boxes) is no part of that count.
#pragma once

#include "ui/Platform.h"

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui::headless {

class HeadlessWindow;
class HeadlessControl;

struct ErrorBoxRecord {
    std::string Caption;
    std::string Text;
    bool TaskModal = false;
};

struct ColorDialogCall {
    TColor Preset = 0;
    std::array<TColor, 16> CustomColors{};
};

// The answer a scripted colour dialog gives: a colour for OK, nothing for Cancel.
using ColorAnswer = std::optional<TColor>;

class HeadlessPlatform : public IPlatform {
  public:
    struct Options {
        int ScreenWidth = 1920;
        int ScreenHeight = 1080;
        std::optional<TRect> WorkArea; // the whole screen when not given
        ShowCommand StartCommand = ShowCommand::Normal;
        bool LayeredWindows = true;
        int PixelsPerInch = 96;
    };

    // What the virtual system refuses, as a real one does when its resources run out: the
    // creators answer nullptr, a refused font gives no glyphs, a refused dialog does not open.
    // (Names, not lists: setting them takes nothing from the program's counted heap.)
    struct Refusals {
        bool Timers = false;
        std::string_view WindowClass; // form windows of this class
        std::string_view Control;     // the native control with this caption
        std::string_view Font;        // this face
        bool Dialogs = false;         // the colour dialog and the message dialogs
    };

    HeadlessPlatform();
    explicit HeadlessPlatform(Options options);
    ~HeadlessPlatform() override;

    // ---- What the tests drive ----
    void SetCursorPos(TPoint p) { FCursor = p; }
    // Moves the clock on, firing each timer as often as its interval passes, and delivering
    // the paints that follow each tick.
    void Advance(unsigned ms);
    // Delivers WM_PAINT to every window with invalid areas, as an idle message loop does.
    void DeliverPaints();
    // Mouse input at a screen point, routed to the window or control under it (or the one
    // holding the capture). Moves the cursor too.
    void MouseMove(TPoint screen);
    void MouseDown(TPoint screen, TMouseButton button);
    void MouseUp(TPoint screen, TMouseButton button);
    void Click(TPoint screen, TMouseButton button = mbLeft);
    // Another program takes the mouse capture from whichever window or control holds it.
    void StealCapture();
    // The space bar on the control with this caption (which takes the focus first).
    void PressSpaceOn(const std::string& caption);
    // The task-bar entry's Close, and the end of the session, as the system sends them to the
    // application window.
    void CloseApplication();
    void EndSession();
    // The work area changes, and every window hears of it, as the system tells every top-level
    // window.
    void ChangeWorkArea(const TRect& area);
    // The display's resolution changes, as when the user picks another scaling or the window's
    // monitor changes: every window is told, with the outer rectangle that keeps its corner and
    // scales its client area, in a frame of the new resolution.
    void ChangePixelsPerInch(int pixelsPerInch);

    Refusals Refuse;
    // Every request for a block of at least `size` bytes is refused from now on (a bitmap's
    // pixels, say), as by a system out of memory; 0 lifts it.
    void RefuseBlocksFrom(std::size_t size);

    std::deque<ColorAnswer> ColorAnswers;
    std::deque<int> MessageAnswers; // button index; the cancel button when none is queued
    // What reaches the program while the next dialog (colour, message or error box) is open,
    // from that dialog's own message loop: the end of the session, say. Runs once.
    std::function<void()> WhileDialogOpen;
    std::vector<ColorDialogCall> ColorDialogCalls;
    std::vector<MessageDialogParams> MessageDialogs;
    std::vector<ErrorBoxRecord> ErrorBoxes;
    // The executable's version resource (none when empty), kept outside the program's count.
    void SetVersionData(std::span<const std::uint8_t> data);
    // Every text the glyph interface was asked to render, with its font, in order.
    std::vector<std::pair<FontSpec, std::string>> RenderedTexts;

    // ---- What the tests read ----
    HeadlessWindow* FindWindow(const std::string& className) const;
    HeadlessControl* FindControl(const std::string& caption) const;
    // Windows from the bottom of the stacking order to the top.
    const std::vector<HeadlessWindow*>& Stack() const { return FStack; }
    std::optional<int> QuitCode() const { return FQuitCode; }
    const std::string& ApplicationTitle() const { return FTitle; }
    bool ApplicationMinimized() const { return FMinimized; }
    unsigned long long Now() const { return FNow; }

    // ---- IPlatform ----
    void SetApplicationHost(IApplicationHost* host) override { FAppHost = host; }
    void SetApplicationTitle(const std::string& title) override;
    ShowCommand StartupShowCommand() override { return FOptions.StartCommand; }
    void SetApplicationMinimized(bool minimized) override { FMinimized = minimized; }
    void RunMessageLoop() override {}
    void PostQuit(int exitCode) override { FQuitCode = exitCode; }
    std::unique_ptr<IFormPeer> CreateFormWindow(IFormHost& host,
                                                const FormWindowParams& params) override;
    std::unique_ptr<IControlPeer> CreateControl(IFormPeer& parent, IControlHost& host,
                                                const ControlParams& params) override;
    std::unique_ptr<ITimerPeer> CreateTimer(unsigned intervalMs,
                                            std::function<void()> onTick) override;
    TPoint CursorPos() override { return FCursor; }
    int ScreenWidth() override { return FOptions.ScreenWidth; }
    int ScreenHeight() override { return FOptions.ScreenHeight; }
    TRect WorkArea() override { return FWorkArea; }
    TColor SystemColor(TColor systemColor) override;
    int PixelsPerInch() override { return FOptions.PixelsPerInch; }
    std::optional<TextMask> RenderText(const FontSpec& font, std::string_view utf8) override;
    bool ChooseColor(TColor& color, std::array<TColor, 16>& customColors) override;
    int MessageDialog(const MessageDialogParams& params) override;
    void ErrorBox(const std::string& caption, const std::string& text, bool taskModal) override;
    std::string ExeName() override { return "C:\\Quorvel\\quorvel.exe"; }
    std::vector<std::uint8_t> FileVersionResource(const std::string&) override {
        return FVersionData;
    }
    void ReportMemoryLeaks() override;

    // ---- Used by the windows and controls ----
    void Raise(HeadlessWindow& window);
    void Forget(HeadlessWindow& window);
    void Forget(HeadlessControl& control);
    void SetCaptureWindow(HeadlessWindow& window);
    void ReleaseCaptureOf(const HeadlessWindow& window);
    bool LayeredWindows() const { return FOptions.LayeredWindows; }

  private:
    struct Timer {
        int Id;
        unsigned Interval;
        unsigned long long Due;
        std::function<void()> OnTick;
    };
    class TimerPeer;

    void RouteMouse(MouseAction action, TMouseButton button, TPoint screen);
    void DeliverToControl(HeadlessControl& control, MouseAction action, TMouseButton button,
                          TShiftState shift, TPoint screen);
    void TakeCapture(HeadlessWindow* window, HeadlessControl* control);
    HeadlessWindow* WindowAt(TPoint screen) const;
    HeadlessControl* ControlAt(TPoint screen) const;
    HeadlessControl* ControlIn(const HeadlessWindow& window, TPoint screen) const;
    void UpdateHover(TPoint screen);
    void RunWhileDialogOpen();

    Options FOptions;
    TRect FWorkArea;
    TPoint FCursor;
    std::string FTitle;
    bool FMinimized = false;
    std::optional<int> FQuitCode;
    IApplicationHost* FAppHost = nullptr;
    std::vector<HeadlessWindow*> FStack;
    std::vector<HeadlessControl*> FControls;
    HeadlessWindow* FCaptureWindow = nullptr;
    HeadlessControl* FCaptureControl = nullptr;
    HeadlessControl* FHover = nullptr;
    HeadlessControl* FFocus = nullptr;
    std::vector<Timer> FTimers;
    int FNextTimerId = 1;
    unsigned long long FNow = 0;
    TShiftState FButtons = 0;
    std::vector<std::uint8_t> FVersionData;
};

// A form's window on the virtual screen.
class HeadlessWindow : public IFormPeer {
  public:
    HeadlessWindow(HeadlessPlatform& platform, IFormHost& host, const FormWindowParams& params);
    ~HeadlessWindow() override;

    void SetCaption(const std::string& caption) override { FParams.Caption = caption; }
    void SetBounds(const TRect& outer) override;
    TRect Bounds() const override { return FBounds; }
    TRect ClientRect() const override;
    void SetClientSize(int width, int height) override;
    void SetStayOnTop(bool on) override { FParams.StayOnTop = on; }
    bool SetColorKey(TColor key) override;
    void Show(bool activate) override;
    void Hide() override { FVisible = false; }
    void SetMaximized(bool on) override { FMaximized = on; }
    void Invalidate(const TRect& client) override;
    void Update() override;
    void SetCapture() override;
    void ReleaseCapture() override;

    // What the system asks of the window: to close (its close box, Alt+F4, a close request),
    // and whether the session may end (true lets it).
    void RequestClose();
    bool QueryEndSession();
    const FormWindowParams& Params() const { return FParams; }
    bool Visible() const { return FVisible; }
    bool Maximized() const { return FMaximized; }
    std::optional<TColor> ColorKey() const { return FKey; }
    IFormHost& Host() const { return FHost; }
    // What the window shows at a screen point (its host's frame); nothing outside it.
    std::optional<TColor> PixelAt(TPoint screen) const;
    // Pixels copied to the screen so far, and how many copies.
    long long PresentedPixels() const { return FPresentedPixels; }
    int Presents() const { return FPresents; }
    // The widths of the window's frame: Left, Top, Right, Bottom.
    TRect FrameWidths() const;

  private:
    HeadlessPlatform& FPlatform;
    IFormHost& FHost;
    FormWindowParams FParams;
    TRect FBounds;
    bool FVisible = false;
    bool FMaximized = false;
    std::optional<TColor> FKey;
    std::vector<TRect> FInvalid;
    long long FPresentedPixels = 0;
    int FPresents = 0;
};

// A native check box or panel button, behaving as the platform's controls do.
class HeadlessControl : public IControlPeer {
  public:
    HeadlessControl(HeadlessPlatform& platform, HeadlessWindow& parent, IControlHost& host,
                    const ControlParams& params);
    ~HeadlessControl() override;

    void SetBounds(const TRect& bounds) override { FParams.Bounds = bounds; }
    void SetVisible(bool visible) override { FParams.Visible = visible; }
    void SetCaption(const std::string& caption) override { FParams.Caption = caption; }
    void SetFont(const FontSpec& font) override { FParams.Font = font; }
    void SetChecked(bool checked) override { FParams.Checked = checked; }
    bool Checked() const override { return FParams.Checked; }
    void SetBevelInner(Bevel bevel) override { FBevel = bevel; }

    const ControlParams& Params() const { return FParams; }
    Bevel BevelInner() const { return FBevel; }
    HeadlessWindow& Parent() const { return FParent; }
    IControlHost& Host() const { return FHost; }
    TRect ScreenRect() const;

  private:
    HeadlessPlatform& FPlatform;
    HeadlessWindow& FParent;
    IControlHost& FHost;
    ControlParams FParams;
    Bevel FBevel = Bevel::None;
};

} // namespace ui::headless
