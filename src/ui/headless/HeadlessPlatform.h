// The in-memory backend for tests: a virtual primary screen and work area, a settable cursor,
// a manual clock that fires timers, synthetic mouse and keyboard input routed as the real
// platform routes it, scripted answers for the dialogs and a record of every message box. Its
// parts: HeadlessClock (time), HeadlessWindow and HeadlessCheckBox (what stands on the screen),
// HeadlessMouse (where input goes), HeadlessFont (text).
//
// Like the real program, a program on it has its heap counted from the moment the platform
// stands (see LeakCounter.h), and its leak report at the end lists what the program left
// allocated. What the virtual machine keeps for itself and for the tests (its window list, the
// records of dialogs and boxes) is no part of that count.
#pragma once

#include "HeadlessCheckBox.h"
#include "HeadlessClock.h"
#include "HeadlessMouse.h"
#include "HeadlessWindow.h"

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui::headless {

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
        std::string_view CheckBox;    // the check box with this caption
        std::optional<FontRole> Font; // fonts of this part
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
    // Mouse input at a screen point (see HeadlessMouse); moves the cursor too, and the paints
    // that follow a press or a release are delivered.
    void MouseMove(TPoint screen);
    void MouseDown(TPoint screen, TMouseButton button);
    void MouseUp(TPoint screen, TMouseButton button);
    void Click(TPoint screen, TMouseButton button = mbLeft);
    // Another program takes the mouse capture from whichever window or check box holds it.
    void StealCapture();
    // The space bar on the check box with this caption (which takes the focus first).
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
    HeadlessCheckBox* FindCheckBox(const std::string& caption) const;
    // Windows from the bottom of the stacking order to the top.
    const std::vector<HeadlessWindow*>& Stack() const { return FStack; }
    HeadlessWindow* Active() const { return FActive; }
    std::optional<int> QuitCode() const { return FQuitCode; }
    const std::string& ApplicationTitle() const { return FTitle; }
    bool ApplicationMinimized() const { return FMinimized; }
    unsigned long long Now() const { return FClock.Now(); }

    // ---- IPlatform ----
    void SetApplicationHost(IApplicationHost* host) override { FAppHost = host; }
    void SetApplicationTitle(const std::string& title) override;
    ShowCommand StartupShowCommand() override { return FOptions.StartCommand; }
    void SetApplicationMinimized(bool minimized) override { FMinimized = minimized; }
    void RunMessageLoop() override {}
    void PostQuit(int exitCode) override { FQuitCode = exitCode; }
    std::unique_ptr<IFormPeer> CreateFormWindow(IFormHost& host,
                                                const FormWindowParams& params) override;
    std::unique_ptr<ICheckBoxPeer> CreateCheckBox(IFormPeer& parent, ICheckBoxHost& host,
                                                  const CheckBoxParams& params) override;
    std::unique_ptr<ITimerPeer> CreateTimer(unsigned intervalMs,
                                            std::function<void()> onTick) override;
    std::vector<IFormPeer*> FormStack() override;
    IFormPeer* ActiveForm() override;
    TPoint CursorPos() override { return FCursor; }
    int ScreenWidth() override { return FOptions.ScreenWidth; }
    int ScreenHeight() override { return FOptions.ScreenHeight; }
    TRect WorkArea() override { return FWorkArea; }
    TColor SystemColor(ColorRole role) override;
    int PixelsPerInch() override { return FOptions.PixelsPerInch; }
    std::optional<TextMask> RenderText(const FontSpec& font, std::string_view utf8) override;
    bool PickColor(TColor& color, std::array<TColor, 16>& customColors) override;
    int MessageDialog(const MessageDialogParams& params) override;
    void ErrorBox(const std::string& caption, const std::string& text, bool taskModal) override;
    std::string ExeName() override { return "C:\\Quorvel\\quorvel.exe"; }
    std::vector<std::uint8_t> FileVersionResource(const std::string&) override {
        return FVersionData;
    }
    void ReportMemoryLeaks() override;

    // ---- Used by the windows, check boxes and the mouse ----
    // Into the stacking order at the front of its band; activation does that and makes it the
    // active window.
    void Raise(HeadlessWindow& window);
    void Activate(HeadlessWindow& window);
    void Forget(HeadlessWindow& window);
    void Forget(HeadlessCheckBox& box);
    HeadlessMouse& Mouse() { return FMouse; }
    // The topmost window that takes the mouse at a screen point, and the shown check box of
    // `window` there.
    HeadlessWindow* WindowAt(TPoint screen) const;
    HeadlessCheckBox* CheckBoxAt(const HeadlessWindow& window, TPoint screen) const;
    bool LayeredWindows() const { return FOptions.LayeredWindows; }

  private:
    void Route(MouseAction action, TMouseButton button, TPoint screen);
    void RunWhileDialogOpen();

    Options FOptions;
    TRect FWorkArea;
    TPoint FCursor;
    std::string FTitle;
    bool FMinimized = false;
    std::optional<int> FQuitCode;
    IApplicationHost* FAppHost = nullptr;
    HeadlessClock FClock;
    HeadlessMouse FMouse{*this};
    std::vector<HeadlessWindow*> FStack;
    HeadlessWindow* FActive = nullptr;
    std::vector<HeadlessCheckBox*> FCheckBoxes; // in tab order
    std::vector<std::uint8_t> FVersionData;
};

} // namespace ui::headless
