#include "Desktop.h"

#include <memory>

namespace e2e {

namespace {

std::unique_ptr<Desktop>& TheDesktop() {
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

std::vector<std::string> WineCommand(const std::string& exe, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"wine", exe};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Desktop::Options& options) {
    out << options.Screen.Width << "x" << options.Screen.Height << ", " << options.Theme << ", "
        << options.PixelsPerInch << " dpi";
    if (options.WorkArea) {
        out << ", work area " << *options.WorkArea;
    }
    return out;
}

Desktop& Desktop::Shared(const Options& options) {
    auto& desktop = TheDesktop();
    if (desktop && desktop->FOptions == options) {
        return *desktop;
    }
    desktop.reset();
    desktop.reset(new Desktop(options));
    return *desktop;
}

void Desktop::EndShared() {
    TheDesktop().reset();
}

Desktop::Desktop(const Options& options)
    : FOptions(options), FPrefix(WinePrefix::ForThisRun(options.Theme)), FXvfb(options.Screen),
      FX(FXvfb.DisplayName()) {
    // A session left from before would keep its own display and work area.
    FPrefix.EndSession();
    if (options.WorkArea) {
        FX.SetWorkArea(*options.WorkArea);
    }
    // The resolution is set in the prefix of the look before the desktop's session starts. A
    // prefix of its own for each resolution would cost a `wineboot -i` each (over a minute and
    // a gigabyte here); setting the value costs a session's start and end (some seconds), and
    // only when it differs. What the prefix holds is read rather than remembered: CTest runs
    // each suite in a process of its own, and a suite that ends early (failed, killed at its
    // timeout) leaves the prefix at its resolution.
    if (FPrefix.PixelsPerInch() != options.PixelsPerInch) {
        FPrefix.SetPixelsPerInch(options.PixelsPerInch, DisplayName());
    }
}

Desktop::~Desktop() {
    FPrefix.EndSession();
}

Process Desktop::StartWine(const std::string& exe, const std::vector<std::string>& args) const {
    return Process::Start(WineCommand(exe, args), FPrefix.ForDisplay(DisplayName()));
}

Process Desktop::StartWine(const std::string& exe, const std::vector<std::string>& args,
                           const Process::Options& options) const {
    return Process::Start(WineCommand(exe, args), FPrefix.ForDisplay(DisplayName()), options);
}

CommandResult Desktop::RunWine(const std::string& exe, const std::vector<std::string>& args,
                               const Deadline& deadline) const {
    return RunCommand(WineCommand(exe, args), FPrefix.ForDisplay(DisplayName()), deadline);
}

} // namespace e2e
