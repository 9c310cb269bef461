#include "LeakReport.h"

#include <map>

namespace ui {

namespace {

// The classes run 1 - 12, 13 - 28, ... in steps of 16 bytes, and each time the step's next
// class would reach eight steps, the step doubles: 16 up to 124, 32 up to 252, and so on.
std::size_t LargestOfClass(std::size_t size) {
    std::size_t top = 12;
    std::size_t step = 16;
    while (top < size) {
        top += step;
        if (top + 4 == step * 8)
            step *= 2;
    }
    return top;
}

} // namespace

SizeClass SizeClassOf(std::size_t size) {
    const std::size_t largest = LargestOfClass(size == 0 ? 1 : size);
    std::size_t smallest = 1;
    while (LargestOfClass(smallest) < largest)
        ++smallest;
    return {smallest, largest};
}

std::string LeakReportText(const std::vector<std::size_t>& sizes) {
    if (sizes.empty())
        return {};
    std::map<std::size_t, unsigned> smallClasses; // by largest size
    std::vector<std::size_t> large;
    for (const std::size_t size : sizes) {
        if (size <= kLargestSmallBlock)
            ++smallClasses[SizeClassOf(size).Largest];
        else
            large.push_back(size);
    }
    std::string text = "An unexpected memory leak has occurred. ";
    if (!smallClasses.empty()) {
        text += "The unexpected small block leaks are:\r\n";
        for (const auto& [largest, count] : smallClasses)
            text += std::to_string(SizeClassOf(largest).Smallest) + " - " +
                    std::to_string(largest) + " bytes: Unknown x " + std::to_string(count) + "\r\n";
    }
    if (!large.empty()) {
        if (!smallClasses.empty())
            text += "\r\n";
        text += "The sizes of unexpected leaked medium and large blocks are: ";
        for (std::size_t i = 0; i < large.size(); ++i)
            text += (i ? ", " : "") + std::to_string(large[i]);
    }
    return text;
}

} // namespace ui
