/*
 * Keeps a frame up to date by recomposing only what differs between two display lists. A paint
 * calls BeginList, records each control's ops into Ops() and closes them with EndLayer, then calls
 * Compose. Compose has Diff collect the differing areas in FDirty, makes the new list the current
 * one and redraws those areas from the background up. The two lists share a pair of slots that
 * swap roles through FCurrent, so each Compose needs a BeginList before its recording.
 */
#include "Compositor.h"

#include <algorithm>

namespace ui {

namespace {

long long Area(const TRect& r) {
    // The 1LL widens the product before it is computed, so large rectangles do not overflow an
    // int.
    return r.IsEmpty() ? 0 : 1LL * r.Width() * r.Height();
}

bool Touching(const TRect& a, const TRect& b) {
    // Shared edges and corners count as touching, so neighbouring strips can merge.
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// Whether two ops paint the same on every pixel that both cover, so that only the pixels one of
// them covers can differ: the same uniform op, moved or resized.
bool SameButPlace(const DrawOp& a, const DrawOp& b) {
    return a.Op == b.Op && a.Uniform() && b.Uniform() && a.Mode == b.Mode && a.Pixel == b.Pixel;
}

// Adds the pixels of `a` that are not in `b`: up to four rectangles around their overlap.
void AddDifference(DirtyAreas& dirty, const TRect& a, const TRect& b) {
    const TRect overlap = a.Intersect(b);
    if (overlap.IsEmpty()) {
        dirty.Add(a);
        return;
    }
    dirty.Add({a.Left, a.Top, a.Right, overlap.Top});
    // The bands above and below take the full width and the side pieces only the overlap's height,
    // so no pixel is added twice. A line growing from {0, 5, 10, 6} to {0, 5, 14, 6} leaves just
    // {10, 5, 14, 6}; Add drops the empty pieces.
    dirty.Add({a.Left, overlap.Bottom, a.Right, a.Bottom});
    dirty.Add({a.Left, overlap.Top, overlap.Left, overlap.Bottom});
    dirty.Add({overlap.Right, overlap.Top, a.Right, overlap.Bottom});
}

} // namespace

// ---- DirtyAreas -------------------------------------------------------------------------

void DirtyAreas::Reset(const TRect& limit) {
    FLimit = limit;
    FRects.clear();
}

void DirtyAreas::Add(const TRect& area) {
    TRect r = area.Intersect(FLimit);
    if (r.IsEmpty())
        return;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < FRects.size(); ++i) {
            const TRect u = FRects[i].Union(r);
            // Two 10 x 10 squares side by side have a box of 200 pixels against 200 + 20 + 10, so
            // they merge. Meeting only at a corner, their box is 400 against 200 + 20 + 20, so
            // they stay apart. After a merge the scan restarts, since the grown box may now reach
            // areas already passed over.
            if (Touching(FRects[i], r) &&
                Area(u) <= Area(FRects[i]) + Area(r) + u.Width() + u.Height()) {
                r = u;
                FRects.erase(FRects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    FRects.push_back(r);
    if (FRects.size() > kMaxRects) {
        TRect all;
        for (const TRect& d : FRects)
            all = all.Union(d);
        FRects.assign(1, all);
    }
}

// ---- Compositor -------------------------------------------------------------------------

void Compositor::BeginList() {
    FOps[1 - FCurrent].clear();
    FLayers[1 - FCurrent].clear();
}

void Compositor::EndLayer(const void* control, const TRect& bounds, std::size_t firstOp) {
    // `firstOp` must be the size of Ops() from before the control recorded, since the count is the
    // unsigned difference.
    FLayers[1 - FCurrent].push_back({control, bounds, firstOp, Ops().size() - firstOp});
}

void Compositor::Diff() {
    const std::vector<Layer>& oldLayers = FLayers[FCurrent];
    const std::vector<DrawOp>& oldOps = FOps[FCurrent];
    const std::vector<Layer>& newLayers = FLayers[1 - FCurrent];
    const std::vector<DrawOp>& newOps = FOps[1 - FCurrent];
    const std::size_t layers = std::max(oldLayers.size(), newLayers.size());
    for (std::size_t i = 0; i < layers; ++i) {
        const Layer* o = i < oldLayers.size() ? &oldLayers[i] : nullptr;
        const Layer* n = i < newLayers.size() ? &newLayers[i] : nullptr;
        // Dirtying just the bounds relies on each layer's ops being clipped to them.
        if (o == nullptr || n == nullptr || o->Control != n->Control || !(o->Bounds == n->Bounds)) {
            // Something moved, appeared, vanished or changed places in the z-order here: all
            // of both layers' areas may differ.
            if (o != nullptr)
                FDirty.Add(o->Bounds);
            if (n != nullptr)
                FDirty.Add(n->Bounds);
            continue;
        }
        // Ops are paired by position, so one inserted early in a layer shifts the later pairs, and
        // those that then differ are dirtied too.
        const std::size_t count = std::max(o->Count, n->Count);
        for (std::size_t k = 0; k < count; ++k) {
            const DrawOp* a = k < o->Count ? &oldOps[o->First + k] : nullptr;
            const DrawOp* b = k < n->Count ? &newOps[n->First + k] : nullptr;
            if (a != nullptr && b != nullptr && *a == *b)
                continue;
            if (a != nullptr && b != nullptr && SameButPlace(*a, *b)) {
                // A line whose end moved: its ends, not its whole length.
                AddDifference(FDirty, a->Extent(), b->Extent());
                AddDifference(FDirty, b->Extent(), a->Extent());
                continue;
            }
            if (a != nullptr)
                FDirty.Add(a->Extent());
            if (b != nullptr)
                FDirty.Add(b->Extent());
        }
    }
}

const std::vector<TRect>& Compositor::Compose(int width, int height, std::uint32_t background,
                                              bool everything, const KeptOffKey* kept) {
    const TRect client{0, 0, width, height};
    bool full = everything || !FHaveList;
    if (FFrame.Width() != width || FFrame.Height() != height) {
        FFrame.SetSize(width, height);
        full = true;
    }
    FDirty.Reset(client);
    if (full)
        FDirty.Add(client);
    else
        Diff();
    // The swap has to follow Diff, which reads the current slot as the old list; from here on it
    // is the new one.
    FCurrent = 1 - FCurrent;
    FHaveList = true;

    const std::vector<DrawOp>& ops = FOps[FCurrent];
    FLastComposedPixels = 0;
    for (const TRect& r : FDirty.Rects()) {
        // Areas may overlap, so each starts again from the background; otherwise an inverting op
        // would act twice on the shared pixels. All ops are then replayed in order, because
        // unchanged ones may lie beneath or above the changed one.
        for (int y = r.Top; y < r.Bottom; ++y)
            std::fill(FFrame.Row(y) + r.Left, FFrame.Row(y) + r.Right, background);
        for (const DrawOp& op : ops)
            Rasterize(op, FFrame, r, kept);
        FLastComposedPixels += Area(r);
    }
    return FDirty.Rects();
}

} // namespace ui
