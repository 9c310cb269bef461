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

// The root window's property that openbox's startup command sets.
constexpr const char* kOpenboxStarted = "QUORVEL_E2E_OPENBOX_STARTED";

// Openbox names its check window (EWMH) early in its start, before it manages the windows that
// are there and enters its event loop; a window mapped in between can stay unmapped, its map
// request unanswered until some later event wakes openbox. What openbox runs after its start (its
// --startup command) comes once it is ready: there, xprop sets a property on the root window.
std::vector<std::string> OpenboxCommand() {
    return {"openbox", "--sm-disable", "--startup",
            std::string("xprop -root -f ") + kOpenboxStarted + " 32c -set " + kOpenboxStarted +
                " 1"};
}

// A compositor is up once it owns the screen's selection.

bool CompositorUp(XConnection& x) {
    return x.SelectionOwner("_NET_WM_CM_S0") != 0;
}

} // namespace

std::ostream& operator<<(std::ostream& out, WindowManager manager) {
    switch (manager) {
    case WindowManager::None:
        return out << "no window manager";
    case WindowManager::Openbox:
        return out << "openbox";
    case WindowManager::OpenboxAndPicom:
        return out << "openbox and picom";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const Desktop::Options& options) {
    out << options.Program << ", " << options.Screen.Width << "x" << options.Screen.Height;
    if (options.Program == Build::Exe) {
        out << ", " << options.Theme;
    }
    out << ", " << options.PixelsPerInch << " dpi";
    if (options.WorkArea) {
        out << ", work area " << *options.WorkArea;
    }
    if (options.Manager != WindowManager::None) {
        out << ", " << options.Manager;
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
    : FOptions(options),
      FPrefix(options.Program == Build::Exe ? &WinePrefix::ForThisRun(options.Theme) : nullptr),
      FXvfb(options.Screen), FX(FXvfb.DisplayName()) {
    if (options.Program == Build::Native) {
        SetNativeProperties();
        StartWindowManager();
        return;
    }
    if (options.Manager != WindowManager::None) {
        throw HarnessError("the exe's tests run without a window manager: Wine draws the "
                           "captions itself there");
    }
    // A session left from before would keep its own display and work area.
    FPrefix->EndSession();
    if (options.WorkArea) {
        FX.SetWorkArea(*options.WorkArea);
    }
    // The resolution is set in the prefix of the look before the desktop's session starts. A
    // prefix of its own for each resolution would cost a `wineboot -i` each (over a minute and
    // a gigabyte here); setting the value costs a session's start and end (some seconds), and
    // only when it differs. What the prefix holds is read rather than remembered: CTest runs
    // each suite in a process of its own, and a suite that ends early (failed, killed at its
    // timeout) leaves the prefix at its resolution.
    if (FPrefix->PixelsPerInch() != options.PixelsPerInch) {
        FPrefix->SetPixelsPerInch(options.PixelsPerInch, DisplayName());
    }
}

Desktop::~Desktop() {
    if (FPrefix != nullptr) {
        FPrefix->EndSession();
    }
}

const WinePrefix& Desktop::Prefix() const {
    if (FPrefix == nullptr) {
        throw HarnessError("a desktop of the native program has no Wine session");
    }
    return *FPrefix;
}

// As a desktop session sets them: the panel's work area, and the resolution among the X
// resources (what `xrdb` writes), which GTK and the program read.
void Desktop::SetNativeProperties() {
    if (FOptions.WorkArea) {
        if (FOptions.Manager != WindowManager::None) {
            throw HarnessError("a window manager sets the work area itself: a panel's work area "
                               "is for a desktop without one");
        }
        FX.SetWorkArea(*FOptions.WorkArea);
    }
    FX.SetResources("Xft.dpi:\t" + std::to_string(FOptions.PixelsPerInch) + "\n");
}

void Desktop::StartWindowManager() {
    if (FOptions.Manager == WindowManager::None) {
        return;
    }
    Environment environment = CurrentEnvironment();
    environment["DISPLAY"] = DisplayName();
    Process::Options output;
    output.Stdout = FManagerLog.Fd();
    output.Stderr = FManagerLog.Fd();
    output.StopSignal = SIGTERM;
    FWindowManager = Process::Start(OpenboxCommand(), environment, output);
    if (!PollUntil([&] { return !FX.Cardinals(FX.Root(), kOpenboxStarted).empty(); }, Deadline())) {
        throw HarnessError("openbox did not come up; it said:\n" + FManagerLog.Contents());
    }
    if (FOptions.Manager != WindowManager::OpenboxAndPicom) {
        return;
    }
    // Drawn in software (Xvfb has no GPU), with no configuration file's shadows or fading, so
    // that each window shows its own pixels.
    FCompositor = Process::Start({"picom", "--backend", "xrender", "--config", "/dev/null"},
                                 environment, output);
    if (!PollUntil([&] { return CompositorUp(FX); }, Deadline())) {
        throw HarnessError("picom did not come up; it said:\n" + FManagerLog.Contents());
    }
}

Environment Desktop::NativeEnvironment() const {
    Environment environment = CurrentEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "GDK_BACKEND", "GDK_SCALE",
                             "GDK_DPI_SCALE", "LANGUAGE"}) {
        environment.erase(name);
    }
    environment["DISPLAY"] = DisplayName();
    environment["GSETTINGS_BACKEND"] = "memory";
    environment["NO_AT_BRIDGE"] = "1";
    environment["GTK_THEME"] = "Adwaita";
    environment["LC_ALL"] = "C.UTF-8";
    return environment;
}

Process Desktop::StartQuorvel(const Process::Options& options) const {
    if (FOptions.Program == Build::Native) {
        return Process::Start({QuorvelNative()}, NativeEnvironment(), options);
    }
    return StartWine(QuorvelExe(), {}, options);
}

Process Desktop::StartWine(const std::string& exe, const std::vector<std::string>& args) const {
    return Process::Start(WineCommand(exe, args), Prefix().ForDisplay(DisplayName()));
}

Process Desktop::StartWine(const std::string& exe, const std::vector<std::string>& args,
                           const Process::Options& options) const {
    return Process::Start(WineCommand(exe, args), Prefix().ForDisplay(DisplayName()), options);
}

CommandResult Desktop::RunWine(const std::string& exe, const std::vector<std::string>& args,
                               const Deadline& deadline) const {
    return RunCommand(WineCommand(exe, args), Prefix().ForDisplay(DisplayName()), deadline);
}

} // namespace e2e
