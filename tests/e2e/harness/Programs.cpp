#include "Programs.h"

#include "Types.h"

#include <filesystem>

namespace e2e {

namespace {

std::string Checked(const char* path) {
    if (!std::filesystem::is_regular_file(path)) {
        throw HarnessError(std::string(path) +
                           " does not exist: build the Windows program first "
                           "(cmake --preset win && cmake --build --preset win)");
    }
    return path;
}

} // namespace

std::string QuorvelExe() {
    return Checked(QUORVEL_E2E_QUORVEL_EXE);
}

std::string InspectorExe() {
    return Checked(QUORVEL_E2E_INSPECTOR_EXE);
}

std::string QuorvelIconFile() {
    return Checked(QUORVEL_E2E_ICON_FILE);
}

WindowMatch QuorvelPalette(pid_t pid) {
    return [pid](const XWindow& w) {
        return OfPid(pid)(w) && w.Title == "Quorvel" && w.Geometry.Width > 1;
    };
}

} // namespace e2e
