#include "SysUtils.h"

#include <string_view>

namespace ui {

bool ReportMemoryLeaksOnShutdown = false;

std::string IntToStr(int value) {
    return std::to_string(value);
}

std::string AssertMessage(const std::string& message, const char* file, unsigned line) {
    std::string_view name(file);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return message + " (" + std::string(name) + ", " + std::to_string(line) + " 行)";
}

void Assert(bool condition, const std::string& message, std::source_location where) {
    if (!condition)
        throw EAssertionFailed(AssertMessage(message, where.file_name(), where.line()));
}

} // namespace ui
