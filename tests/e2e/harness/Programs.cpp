/*
 * Hands out program paths fixed at build time, each checked on every call for being a regular
 * file, with the CMake preset to name in the error. It also makes the predicate that picks the
 * palette's window out of others.
 */
#include "Programs.h"

#include "Types.h"

#include <filesystem>

namespace e2e {

namespace {

// `preset` is the CMake preset that builds the program.
std::string Checked(const char* path, const std::string& preset) {
    if (!std::filesystem::is_regular_file(path)) {
        throw HarnessError(std::string(path) + " does not exist: build it first (cmake --preset " +
                           preset + " && cmake --build --preset " + preset + ")");
    }
    return path;
}

} // namespace

std::ostream& operator<<(std::ostream& out, Build build) {
    return out << (build == Build::Exe ? "quorvel.exe under Wine" : "the native program");
}

std::string QuorvelExe() {
    return Checked(QUORVEL_E2E_QUORVEL_EXE, "win");
}

std::string QuorvelNative() {
    return Checked(QUORVEL_E2E_QUORVEL_NATIVE, "linux");
}

std::string InspectorExe() {
    return Checked(QUORVEL_E2E_INSPECTOR_EXE, "win");
}

std::string QuorvelIconFile() {
    return Checked(QUORVEL_E2E_ICON_FILE, "win");
}

WindowMatch QuorvelPalette(pid_t pid) {
    // The pid is captured by value, so the predicate can be kept after this call has returned.
    return [pid](const XWindow& w) {
        return OfPid(pid)(w) && w.Title == "Quorvel" && w.Geometry.Width > 1;
    };
}

} // namespace e2e
