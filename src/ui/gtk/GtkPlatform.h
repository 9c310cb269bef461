// The toolkit's platform on a Linux desktop: GTK 3 runs the loop and the timers, the tool windows
// (the palette), the check boxes, the dialogs and Pango the text; a borderless form is a plain
// shaped X window on GDK's own connection (OverlayWindow). Coordinates count from the primary
// monitor's corner, as on Windows.
//
// The program's heap is counted for the leak report, and GTK's is not: the loop and the dialogs
// run uncounted, and every call up into the toolkit counts again (Up).
#pragma once

#include "TextRenderer.h"
#include "XScreen.h"
#include "ui/LeakCounter.h"

#include <X11/Xlib.h>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ui::gtk {

class OverlayWindow;
class PaletteWindow;

class GtkPlatform final : public IPlatform {
  public:
    // After gtk_init: nullptr when GDK's display is no X display.
    static std::unique_ptr<GtkPlatform> Create();
    ~GtkPlatform() override;

    // ---- IPlatform ----
    void SetApplicationHost(IApplicationHost* host) override { FAppHost = host; }
    void SetApplicationTitle(const std::string& title) override;
    ShowCommand StartupShowCommand() override { return ShowCommand::Normal; }
    void SetApplicationMinimized(bool) override {}
    void RunMessageLoop() override;
    void PostQuit(int) override;
    std::unique_ptr<IFormPeer> CreateFormWindow(IFormHost& host,
                                                const FormWindowParams& params) override;
    std::unique_ptr<ICheckBoxPeer> CreateCheckBox(IFormPeer& parent, ICheckBoxHost& host,
                                                  const CheckBoxParams& params) override;
    std::unique_ptr<ITimerPeer> CreateTimer(unsigned intervalMs,
                                            std::function<void()> onTick) override;
    std::vector<IFormPeer*> FormStack() override;
    IFormPeer* ActiveForm() override;
    TPoint CursorPos() override;
    int ScreenWidth() override { return FMonitor.Width(); }
    int ScreenHeight() override { return FMonitor.Height(); }
    TRect WorkArea() override;
    TColor SystemColor(ColorRole role) override;
    int PixelsPerInch() override { return FPixelsPerInch; }
    std::optional<TextMask> RenderText(const FontSpec& font, std::string_view utf8) override;
    bool PickColor(TColor& color, std::array<TColor, 16>& customColors) override;
    int MessageDialog(const MessageDialogParams& params) override;
    void ErrorBox(const std::string& caption, const std::string& text, bool taskModal) override;
    std::string ExeName() override;
    std::vector<std::uint8_t> FileVersionResource(const std::string& path) override;
    void ReportMemoryLeaks() override;

    // ---- For the windows, check boxes and dialogs ----
    Display* XDisplay() const { return FDisplay; }
    // A point of the toolkit's coordinates in the root window's, and back.
    TPoint ToRoot(TPoint p) const { return {p.X + FMonitor.Left, p.Y + FMonitor.Top}; }
    TPoint FromRoot(TPoint p) const { return {p.X - FMonitor.Left, p.Y - FMonitor.Top}; }
    // Title, class and process of one of the program's X windows, as a desktop reads them.
    void NameWindow(Window window, const std::string& caption);
    Cursor HandCursor() const { return FHandCursor; }
    struct DoubleClick {
        unsigned long Time; // ms
        int Distance;       // pixels either way
    };
    DoubleClick DoubleClickRule() const;
    void Register(OverlayWindow& window);
    void Forget(OverlayWindow& window);
    void Register(PaletteWindow& window);
    void Forget(PaletteWindow& window);
    // Runs `call` as a call up into the toolkit: the program's heap counted.
    template <class F> void Up(F&& call) {
        const LeakCounter::Counted counted;
        call();
    }
    // Puts each overlay that is out of the stay-on-top band just below `topLevel` (a dialog's
    // frame), which a window manager may have opened beneath it.
    void PlaceOverlaysBelow(Window topLevel);
    // The window of the root's children that holds `window` (its frame under a window manager).
    Window TopLevelOf(Window window) const;

  private:
    explicit GtkPlatform(Display* display);
    // An X event before GDK sees it; true when it was an overlay's, which GDK must not see.
    bool HandleEvent(const XEvent& event);
    void ScreenChanged();
    void SettingsChanged();
    void ReadThemeColors();

    Display* FDisplay;
    XScreen FScreen;
    TRect FMonitor;
    int FPixelsPerInch = 96;
    int FShapeEvent = 0;
    int FRandrEvent = 0;
    Atom FWorkAreaAtom = None;
    Cursor FHandCursor = None;
    IApplicationHost* FAppHost = nullptr;
    std::string FTitle;
    bool FQuit = false;
    std::vector<OverlayWindow*> FOverlays;
    std::vector<PaletteWindow*> FPalettes;
    std::unique_ptr<TextRenderer> FText;
    std::array<TColor, 4> FColors{}; // by ColorRole
};

} // namespace ui::gtk
