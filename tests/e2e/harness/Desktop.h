// A screen with Wine's session on it: the harness's Xvfb, its own X connection, and the wine
// processes started there.
//
// Wine's session (the prefix's wineserver and the processes it starts) binds to the display of
// its first process and reads the work area once, at its start. So a test that needs another
// screen size or work area gets a new Xvfb and a new session, and the old ones are ended;
// tests that ask for the same desktop share the one already running, which saves the
// session's start.
#pragma once

#include "Process.h"
#include "WinePrefix.h"
#include "XConnection.h"
#include "Xvfb.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

class Desktop {
  public:
    struct Options {
        ScreenSize Screen;
        // _NET_WORKAREA on the root window, as from a desktop panel; none by default, where
        // Wine takes the whole screen as the work area.
        std::optional<Rect> WorkArea;
        // The prefix's theme: Wine's light theme, or the classic look without one.
        WineTheme Theme = WineTheme::Light;
        // The resolution that Wine reports, in pixels per inch.
        int PixelsPerInch = 96;
        friend bool operator==(const Options&, const Options&) = default;

        // A whole screen in the look and at the resolution given.
        static Options InLook(WineTheme theme, int pixelsPerInch = 96) {
            Options options;
            options.Theme = theme;
            options.PixelsPerInch = pixelsPerInch;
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

    // Starts `wine exe args...` here; the Process's pid is the one on the program's X windows.
    Process StartWine(const std::string& exe, const std::vector<std::string>& args = {}) const;
    Process StartWine(const std::string& exe, const std::vector<std::string>& args,
                      const Process::Options& options) const;
    // Runs `wine exe args...` here to its end.
    CommandResult RunWine(const std::string& exe, const std::vector<std::string>& args,
                          const Deadline& deadline) const;

  private:
    explicit Desktop(const Options& options);

    Options FOptions;
    const WinePrefix& FPrefix;
    Xvfb FXvfb;
    XConnection FX;
};

// A length of a layout made for 96 pixels per inch at `pixelsPerInch`, rounded as MulDiv rounds
// (for the positive lengths of a layout).
inline int ScaledTo(int length, int pixelsPerInch) {
    return (length * pixelsPerInch + 48) / 96;
}

// "1024x768, Light, 96 dpi", with the work area where one is set.
std::ostream& operator<<(std::ostream& out, const Desktop::Options& options);

} // namespace e2e
