// The text of the leak report that the program shows at its end when blocks it allocated are
// still allocated: small blocks grouped by size class, the way a block allocator groups them,
// with the kind of object (unknown here) and the count; larger blocks one by one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

// The caption of the report's message box.
inline constexpr const char* kLeakReportCaption = "Unexpected Memory Leak";

// Blocks up to this size are small and reported by size class.
inline constexpr std::size_t kLargestSmallBlock = 2044;

// The size class that holds a small block of `size` bytes, as its smallest and largest size.
struct SizeClass {
    std::size_t Smallest;
    std::size_t Largest;
    friend bool operator==(const SizeClass&, const SizeClass&) = default;
};
SizeClass SizeClassOf(std::size_t size);

// The report for blocks of these sizes; empty when there are none.
std::string LeakReportText(const std::vector<std::size_t>& sizes);

} // namespace ui
