/*
 * Formats and rescales integers, and raises failed checks as exceptions whose text names the place
 * of the call.
 */
#include "SysUtils.h"

#include <string_view>

namespace ui {

bool ReportMemoryLeaksOnShutdown = false;

std::string IntToStr(int value) {
    return std::to_string(value);
}

int MulDiv(int number, int numerator, int denominator) {
    // Widened before multiplying: 100000 * 100000 is 10000000000, which an int cannot hold but a
    // long long can.
    const long long product = 1LL * number * numerator;
    const long long half = (denominator < 0 ? -denominator : denominator) / 2;
    const long long rounded = (product < 0) == (denominator < 0) ? product + half : product - half;
    return static_cast<int>(rounded / denominator);
}

std::string AssertMessage(const std::string& message, const char* file, unsigned line) {
    std::string_view name(file);
    // Either separator counts: "src/ui/Timer.cpp" gives "Timer.cpp", and a name without one stays
    // whole.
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
