#include "KeyShape.h"

#include <algorithm>
#include <iterator>

namespace ui::gtk {

namespace {

// Whether two rows show the same pixels in [left, right). The rectangles presented while the
// pointer moves are mostly a pixel or two wide and a screen high: a call to memcmp per row
// would cost more than the comparison.
bool SameRow(const std::uint32_t* a, const std::uint32_t* b, int left, int right) {
    if (right - left > 8)
        return std::equal(a + left, a + right, b + left);
    for (int x = left; x < right; ++x)
        if (a[x] != b[x])
            return false;
    return true;
}

} // namespace

TRect KeyShape::Update(const TBitmap& frame, const TRect& presented) {
    TRect area = presented;
    bool whole = false;
    if (frame.Width() != FWidth || frame.Height() != FHeight) {
        // Nothing kept for another size is still true: the frame is scanned whole.
        FWidth = frame.Width();
        FHeight = frame.Height();
        FBandList.clear();
        FRuns.clear();
        if (FHeight > 0)
            FBandList.push_back({0, FHeight, 0, 0});
        FChanged = true;
        area = frame.BoundsRect();
        whole = true;
    }
    area = area.Intersect(frame.BoundsRect());
    if (area.IsEmpty())
        return {};

    FNextBands.clear();
    FNextRuns.clear();
    TRect ink;
    for (const Band& band : FBandList) {
        const Run* runs = FRuns.data() + band.First;
        const int top = std::max(band.Top, area.Top);
        const int bottom = std::min(band.Bottom, area.Bottom);
        if (top >= bottom) {
            Emit(band.Top, band.Bottom, runs, band.Count);
            continue;
        }
        if (band.Top < top)
            Emit(band.Top, top, runs, band.Count);
        bool inked = false; // the row above, in the rectangle
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* row = frame.Row(y);
            // Within one band the old runs are the same, so equal pixels give equal runs.
            if (y > top && SameRow(row, frame.Row(y - 1), area.Left, area.Right)) {
                ++FNextBands.back().Bottom;
                if (inked)
                    ink.Bottom = y + 1;
                continue;
            }
            const Run scanned = Splice(row, runs, band.Count, area.Left, area.Right);
            inked = scanned.Begin < scanned.End;
            if (inked)
                ink = ink.Union({scanned.Begin, y, scanned.End, y + 1});
            Emit(y, y + 1, FSpliced.data(), FSpliced.size());
        }
        if (bottom < band.Bottom)
            Emit(bottom, band.Bottom, runs, band.Count);
    }

    // Both lists are in their one form (no equal neighbours), so equal lists are equal shapes.
    const bool same =
        FNextRuns == FRuns && std::equal(FNextBands.begin(), FNextBands.end(), FBandList.begin(),
                                         FBandList.end(), [](const Band& a, const Band& b) {
                                             return a.Top == b.Top && a.Bottom == b.Bottom &&
                                                    a.Count == b.Count;
                                         });
    if (!same) {
        FBandList.swap(FNextBands);
        FRuns.swap(FNextRuns);
        FChanged = true;
    }
    return whole ? presented.Intersect(area) : ink;
}

void KeyShape::Emit(int top, int bottom, const Run* runs, std::size_t count) {
    if (!FNextBands.empty()) {
        Band& last = FNextBands.back();
        const auto lastRuns = FNextRuns.begin() + static_cast<std::ptrdiff_t>(last.First);
        if (std::equal(runs, runs + count, lastRuns,
                       lastRuns + static_cast<std::ptrdiff_t>(last.Count))) {
            last.Bottom = bottom;
            return;
        }
    }
    FNextBands.push_back({top, bottom, FNextRuns.size(), count});
    FNextRuns.insert(FNextRuns.end(), runs, runs + count);
}

// Runs that end before `left` or begin after `right` stand as they are; every run that overlaps
// or touches [left, right) is replaced by its parts outside the rectangle and the runs scanned
// inside it.
KeyShape::Run KeyShape::Splice(const std::uint32_t* pixels, const Run* old, std::size_t count,
                               int left, int right) {
    const Run* end = old + count;
    const Run* first = std::partition_point(old, end, [&](const Run& r) { return r.End < left; });
    const Run* last =
        std::partition_point(first, end, [&](const Run& r) { return r.Begin <= right; });

    FSpliced.assign(old, first);
    if (first != last && first->Begin < left)
        Append(first->Begin, left);
    Run scanned{right, left};
    for (int x = left; x < right;) {
        while (x < right && pixels[x] == FKey)
            ++x;
        const int begin = x;
        while (x < right && pixels[x] != FKey)
            ++x;
        if (x > begin) {
            Append(begin, x);
            scanned.Begin = std::min(scanned.Begin, begin);
            scanned.End = x;
        }
    }
    if (first != last && std::prev(last)->End > right)
        Append(right, std::prev(last)->End);
    FSpliced.insert(FSpliced.end(), last, end);
    return scanned;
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
    for (const Band& band : FBandList)
        for (std::size_t i = band.First; i < band.First + band.Count; ++i)
            FBands.push_back({static_cast<std::int16_t>(FRuns[i].Begin),
                              static_cast<std::int16_t>(band.Top),
                              static_cast<std::uint16_t>(FRuns[i].End - FRuns[i].Begin),
                              static_cast<std::uint16_t>(band.Bottom - band.Top)});
    FChanged = false;
    return FBands;
}

} // namespace ui::gtk
