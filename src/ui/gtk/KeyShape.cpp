#include "KeyShape.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace ui::gtk {

void KeyShape::Update(const TBitmap& frame, const TRect& presented) {
    TRect area = presented;
    if (frame.Width() != FWidth || frame.Height() != FHeight) {
        Resize(frame.Width(), frame.Height());
        area = frame.BoundsRect();
    }
    area = area.Intersect(frame.BoundsRect());
    if (area.IsEmpty())
        return;
    for (int y = area.Top; y < area.Bottom; ++y)
        SpliceRow(frame.Row(y), FRows[static_cast<std::size_t>(y)], area.Left, area.Right);
}

// The rows of another size hold nothing that is still true: the caller scans them whole.
void KeyShape::Resize(int width, int height) {
    FWidth = width;
    FHeight = height;
    FRows.resize(static_cast<std::size_t>(height));
    for (std::vector<Run>& runs : FRows)
        runs.clear();
    FChanged = true;
}

// Every run that overlaps or touches [left, right) is replaced by its parts outside the
// rectangle and the runs scanned inside it, joined where they touch. Runs that end before `left`
// or begin after `right` stand as they are.
void KeyShape::SpliceRow(const std::uint32_t* pixels, std::vector<Run>& runs, int left, int right) {
    const auto first =
        std::partition_point(runs.begin(), runs.end(), [&](const Run& r) { return r.End < left; });
    const auto last =
        std::partition_point(first, runs.end(), [&](const Run& r) { return r.Begin <= right; });

    FSpliced.clear();
    if (first != last && first->Begin < left)
        Append(first->Begin, left);
    for (int x = left; x < right;) {
        while (x < right && pixels[x] == FKey)
            ++x;
        const int begin = x;
        while (x < right && pixels[x] != FKey)
            ++x;
        if (x > begin)
            Append(begin, x);
    }
    if (first != last && std::prev(last)->End > right)
        Append(right, std::prev(last)->End);

    if (std::equal(first, last, FSpliced.begin(), FSpliced.end()))
        return;
    FChanged = true;
    const auto replaced = static_cast<std::size_t>(last - first);
    const std::size_t common = std::min(replaced, FSpliced.size());
    const auto end = std::copy_n(FSpliced.begin(), common, first);
    if (FSpliced.size() > replaced)
        runs.insert(end, FSpliced.begin() + static_cast<std::ptrdiff_t>(common), FSpliced.end());
    else
        runs.erase(end, last);
}

void KeyShape::Append(int begin, int end) {
    if (!FSpliced.empty() && FSpliced.back().End == begin)
        FSpliced.back().End = end;
    else
        FSpliced.push_back({begin, end});
}

const std::vector<ShapeRect>& KeyShape::Bands() {
    if (!FChanged)
        return FBands;
    FBands.clear();
    for (int top = 0; top < FHeight;) {
        const std::vector<Run>& runs = FRows[static_cast<std::size_t>(top)];
        int bottom = top + 1;
        while (bottom < FHeight && FRows[static_cast<std::size_t>(bottom)] == runs)
            ++bottom;
        for (const Run& r : runs)
            FBands.push_back({static_cast<std::int16_t>(r.Begin), static_cast<std::int16_t>(top),
                              static_cast<std::uint16_t>(r.End - r.Begin),
                              static_cast<std::uint16_t>(bottom - top)});
        top = bottom;
    }
    FChanged = false;
    return FBands;
}

} // namespace ui::gtk
