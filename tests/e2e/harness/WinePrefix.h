// The Wine prefix of a test run: a throwaway Windows installation made once with `wineboot -i`
// (a minute or so), shared by the run's tests, and removed at the run's end.
//
// A new prefix of Wine 8 has its light theme (light.msstyles) switched on, so check boxes and
// the like are drawn by the theme. A second prefix, with the theme switched off, shows the
// classic look; each theme has its prefix, made once per run.
//
// CTest runs each test in a process of its own. So that they share one prefix, a CTest fixture
// makes it first (`quorvel_e2e --make-prefix DIR`), the tests find it in QUORVEL_E2E_PREFIX, and
// the fixture removes it last (`quorvel_e2e --remove-prefix DIR`). A test binary run by hand
// makes its own prefix when a test first needs it and removes it when it ends.
#pragma once

#include "Process.h"

#include <ostream>
#include <string>

namespace e2e {

// How Windows draws its controls in a prefix.
enum class WineTheme {
    Light,   // the theme that Wine switches on in a new prefix
    Classic, // no theme
};

std::ostream& operator<<(std::ostream& out, WineTheme theme);

class WinePrefix {
  public:
    // The prefix of this run with this theme, made on first use.
    static const WinePrefix& ForThisRun(WineTheme theme = WineTheme::Light);
    // Removes the prefixes that ForThisRun() made, if it made any (not those it was given).
    static void RemoveOwn();

    // Makes a prefix at `path` (replacing an old prefix there), set for the tests: crashes end
    // the process instead of opening a dialog, and Wine draws window captions itself.
    static void Make(const std::string& path, WineTheme theme = WineTheme::Light);
    // Removes the prefix at `path`; refuses a folder that is not a Wine prefix.
    static void Remove(const std::string& path);

    explicit WinePrefix(std::string path) : FPath(std::move(path)) {}
    const std::string& Path() const { return FPath; }

    // The environment of a wine process on the X display `displayName`: this prefix, no debug
    // output, no offer to install Mono or Gecko, and the Japanese locale that the program's
    // texts need.
    Environment ForDisplay(const std::string& displayName) const;

    // The resolution that Wine reports to the prefix's programs: LogPixels under
    // HKCU\Control Panel\Desktop, read at each process start, 96 where it is not set. Read from
    // the prefix's registry file, which is current only while no session runs.
    int PixelsPerInch() const;
    // Sets that resolution with `wine reg add` on the X display `displayName`, and ends the
    // session started for it, so that the next one starts with the new value.
    void SetPixelsPerInch(int pixelsPerInch, const std::string& displayName) const;

    // Ends the prefix's Wine session (`wineserver -k`: every process in it) and waits until it
    // has gone (`wineserver -w`), so that the next wine process starts a new session, bound to
    // its own display and reading the work area afresh.
    void EndSession() const;

  private:
    std::string FPath;
};

} // namespace e2e
