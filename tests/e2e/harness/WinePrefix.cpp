#include "WinePrefix.h"

#include "Types.h"
#include "Xvfb.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace e2e {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLocale = "ja_JP.UTF-8";

// Where the CTest fixture tells the tests its prefix of each theme.
const char* PrefixVariable(WineTheme theme) {
    return theme == WineTheme::Classic ? "QUORVEL_E2E_CLASSIC_PREFIX" : "QUORVEL_E2E_PREFIX";
}

struct RunPrefix {
    std::unique_ptr<WinePrefix> Prefix;
    bool Own = false;
};

RunPrefix& TheRunPrefix(WineTheme theme) {
    static RunPrefix light;
    static RunPrefix classic;
    return theme == WineTheme::Classic ? classic : light;
}

bool IsPrefix(const fs::path& path) {
    return fs::exists(path / "system.reg") || fs::exists(path / "drive_c");
}

// Without a locale that glibc can load, Wine falls back to code page 1252 without a word and
// shows Japanese as question marks.
void CheckLocale() {
    locale_t locale = newlocale(LC_ALL_MASK, kLocale, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        throw HarnessError(std::string("the locale ") + kLocale +
                           " is missing, and Wine needs it for Japanese texts: run "
                           "scripts/install-deps.sh");
    }
    freelocale(locale);
}

void Run(const std::vector<std::string>& argv, const Environment& environment,
         std::chrono::seconds timeout) {
    const CommandResult result = RunCommand(argv, environment, Deadline(timeout));
    if (result.ExitCode != 0) {
        std::string line;
        for (const auto& arg : argv) {
            line += " " + arg;
        }
        throw HarnessError("`" + line.substr(1) + "` ended with " +
                           std::to_string(result.ExitCode) + ":\n" + result.Stdout + result.Stderr);
    }
}

} // namespace

const WinePrefix& WinePrefix::ForThisRun(WineTheme theme) {
    RunPrefix& run = TheRunPrefix(theme);
    if (run.Prefix) {
        return *run.Prefix;
    }
    const char* variable = PrefixVariable(theme);
    if (const char* given = std::getenv(variable); given != nullptr && *given != '\0') {
        if (!IsPrefix(given)) {
            throw HarnessError(std::string(variable) + " names " + given +
                               ", which is not a Wine prefix (did the prefix fixture fail?)");
        }
        run.Prefix = std::make_unique<WinePrefix>(given);
        return *run.Prefix;
    }
    std::string folder = (fs::temp_directory_path() / "quorvel-e2e-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        throw HarnessError("cannot make a folder for the Wine prefix in " +
                           fs::temp_directory_path().string());
    }
    const std::string path = folder + "/prefix";
    try {
        Make(path, theme);
    } catch (...) {
        fs::remove_all(folder);
        throw;
    }
    run.Prefix = std::make_unique<WinePrefix>(path);
    run.Own = true;
    return *run.Prefix;
}

void WinePrefix::RemoveOwn() {
    for (const WineTheme theme : {WineTheme::Light, WineTheme::Classic}) {
        RunPrefix& run = TheRunPrefix(theme);
        if (run.Prefix && run.Own) {
            const fs::path path = run.Prefix->Path();
            run.Prefix->EndSession();
            Remove(path.string());
            fs::remove(path.parent_path());
        }
        run.Prefix.reset();
        run.Own = false;
    }
}

void WinePrefix::Make(const std::string& path, WineTheme theme) {
    CheckLocale();
    if (fs::exists(path)) {
        Remove(path);
    }
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);

    // wineboot opens windows, so it gets a display of its own, gone with the session.
    const Xvfb display(ScreenSize{});
    const WinePrefix prefix(path);
    const Environment environment = prefix.ForDisplay(display.DisplayName());
    Run({"wineboot", "-i"}, environment, std::chrono::minutes(5));
    Run({"wine", "reg", "add", R"(HKCU\Software\Wine\WineDbg)", "/v", "ShowCrashDialog", "/t",
         "REG_DWORD", "/d", "0", "/f"},
        environment, std::chrono::minutes(2));
    Run({"wine", "reg", "add", R"(HKCU\Software\Wine\X11 Driver)", "/v", "Decorated", "/t",
         "REG_SZ", "/d", "N", "/f"},
        environment, std::chrono::minutes(2));
    if (theme == WineTheme::Classic) {
        // uxtheme reads this at each process start; the theme's colours stay as they are.
        Run({"wine", "reg", "add", R"(HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager)",
             "/v", "ThemeActive", "/t", "REG_SZ", "/d", "0", "/f"},
            environment, std::chrono::minutes(2));
    }
    prefix.EndSession();
}

std::ostream& operator<<(std::ostream& out, WineTheme theme) {
    return out << (theme == WineTheme::Classic ? "Classic" : "Light");
}

void WinePrefix::Remove(const std::string& path) {
    if (fs::exists(path) && !fs::is_empty(path) && !IsPrefix(path)) {
        throw HarnessError("refusing to remove " + path + ", which is not a Wine prefix");
    }
    fs::remove_all(path);
}

Environment WinePrefix::ForDisplay(const std::string& displayName) const {
    Environment environment = CurrentEnvironment();
    for (auto it = environment.begin(); it != environment.end();) {
        it = it->first.starts_with("LC_") ? environment.erase(it) : std::next(it);
    }
    environment["WINEPREFIX"] = FPath;
    environment["WINEDEBUG"] = "-all";
    environment["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
    environment["LANG"] = kLocale;
    environment["DISPLAY"] = displayName;
    return environment;
}

int WinePrefix::PixelsPerInch() const {
    // The file holds each key as a line "[Key\\Path] <time>" and then its values, one a line,
    // up to the next key.
    const fs::path file = fs::path(FPath) / "user.reg";
    std::ifstream in(file);
    if (!in) {
        throw HarnessError("cannot read " + file.string());
    }
    const std::string key = R"([Control Panel\\Desktop])";
    const std::string value = R"("LogPixels"=dword:)";
    bool inKey = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("[")) {
            inKey = line.starts_with(key + " ") || line == key;
        } else if (inKey && line.starts_with(value)) {
            return static_cast<int>(std::stoul(line.substr(value.size()), nullptr, 16));
        }
    }
    return 96;
}

void WinePrefix::SetPixelsPerInch(int pixelsPerInch, const std::string& displayName) const {
    Run({"wine", "reg", "add", R"(HKCU\Control Panel\Desktop)", "/v", "LogPixels", "/t",
         "REG_DWORD", "/d", std::to_string(pixelsPerInch), "/f"},
        ForDisplay(displayName), std::chrono::minutes(2));
    // In the session that `reg` started, a program started next laid out at the new value, but
    // its windows, asked from another process, now and then gave the old one (and SetWindowPos
    // from there scaled by the ratio of the two): most likely the session's own processes, its
    // desktop among them, read the value before `reg` wrote it. The next session reads the new
    // value throughout.
    EndSession();
}

void WinePrefix::EndSession() const {
    Environment environment = CurrentEnvironment();
    environment["WINEPREFIX"] = FPath;
    // -k fails when no session runs, which is as good as ended.
    RunCommand({"wineserver", "-k"}, environment, Deadline(std::chrono::seconds(30)));
    Run({"wineserver", "-w"}, environment, std::chrono::seconds(30));
}

} // namespace e2e
