// A screen for one build of the program: the harness's Xvfb and its own X connection, with what
// that build reads of a desktop. For the exe, Wine's session and the wine processes started
// there; for the native program, the root window's properties that a desktop sets (the work area
// of a panel, the resolution in Xft.dpi), and where asked, a window manager and a compositor.
//
// Wine's session (the prefix's wineserver and the processes it starts) binds to the display of
// its first process and reads the work area once, at its start. So a test that needs another
// screen size or work area gets a new Xvfb and a new session, and the old ones are ended;
// tests that ask for the same desktop share the one already running, which saves the
// session's start.
#pragma once

#include "Process.h"
#include "Programs.h"
#include "WinePrefix.h"
#include "XConnection.h"
#include "Xvfb.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// What manages the windows of a native desktop besides the X server itself.
enum class WindowManager {
    None,
    Openbox,
    // Openbox with the compositor picom, which draws every window from an image of its own.
    OpenboxAndPicom,
};

std::ostream& operator<<(std::ostream& out, WindowManager manager);

class Desktop {
  public:
    struct Options {
        // The build that runs on the desktop.
        Build Program = Build::Exe;
        ScreenSize Screen;
        // _NET_WORKAREA on the root window, as from a desktop panel; none by default, where
        // the whole screen is the work area.
        std::optional<Rect> WorkArea;
        // The exe's prefix's theme: Wine's light theme, or the classic look without one. The
        // native program always has GTK's Adwaita.
        WineTheme Theme = WineTheme::Light;
        // The resolution: what Wine reports (LogPixels), or Xft.dpi for the native program.
        int PixelsPerInch = 96;
        // Only for the native program: a window manager sets the work area itself.
        WindowManager Manager = WindowManager::None;
        friend bool operator==(const Options&, const Options&) = default;

        // A whole screen in the look and at the resolution given.
        static Options InLook(WineTheme theme, int pixelsPerInch = 96) {
            Options options;
            options.Theme = theme;
            options.PixelsPerInch = pixelsPerInch;
            return options;
        }
        // A whole screen for the build at the resolution given, under the window manager given.
        static Options For(Build program, int pixelsPerInch = 96,
                           WindowManager manager = WindowManager::None) {
            Options options;
            options.Program = program;
            options.PixelsPerInch = pixelsPerInch;
            options.Manager = manager;
            return options;
        }
    };

    // The desktop with these options, started now unless the running one has them.
    static Desktop& Shared(const Options& options);
    static Desktop& Shared() { return Shared(Options{}); }
    // Ends the shared desktop, if one runs.
    static void EndShared();

    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    const std::string& DisplayName() const { return FXvfb.DisplayName(); }
    XConnection& X() { return FX; }
    Build Program() const { return FOptions.Program; }
    int PixelsPerInch() const { return FOptions.PixelsPerInch; }
    WindowManager Manager() const { return FOptions.Manager; }

    // Starts the desktop's build of the program here; the Process's pid is the one on the
    // program's X windows.
    Process StartQuorvel(const Process::Options& options = {}) const;
    // The environment of the native program here: this display, GTK settings from memory (not
    // from the user's dconf), no accessibility bus, the theme Adwaita, a UTF-8 locale, and
    // nothing that would send GTK to Wayland or scale it.
    Environment NativeEnvironment() const;

    // Starts `wine exe args...` here; the Process's pid is the one on the program's X windows.
    Process StartWine(const std::string& exe, const std::vector<std::string>& args = {}) const;
    Process StartWine(const std::string& exe, const std::vector<std::string>& args,
                      const Process::Options& options) const;
    // Runs `wine exe args...` here to its end.
    CommandResult RunWine(const std::string& exe, const std::vector<std::string>& args,
                          const Deadline& deadline) const;

  private:
    explicit Desktop(const Options& options);
    const WinePrefix& Prefix() const;
    // The root window's properties for the native program.
    void SetNativeProperties();
    void StartWindowManager();

    Options FOptions;
    // The exe's only.
    const WinePrefix* FPrefix = nullptr;
    Xvfb FXvfb;
    XConnection FX;
    // What the window manager and the compositor say, shown only when they do not come up.
    OutputFile FManagerLog;
    // Ended before the display that they run on.
    Process FWindowManager;
    Process FCompositor;
};

// A length of a layout made for 96 pixels per inch at `pixelsPerInch`, rounded as MulDiv rounds
// (for the positive lengths of a layout).
inline int ScaledTo(int length, int pixelsPerInch) {
    return (length * pixelsPerInch + 48) / 96;
}

// "quorvel.exe under Wine, 1024x768, Light, 96 dpi", with the work area and the window manager
// where they are set.
std::ostream& operator<<(std::ostream& out, const Desktop::Options& options);

} // namespace e2e
