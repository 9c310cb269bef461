// How a form repaints at the cost of what changed. Each paint records what every visible control
// shows as a display list, one layer per control in z-order; the compositor compares it with the
// previous paint's list and rasterises into the frame it keeps only the areas that differ,
// merged into a few rectangles. A paint at which nothing changed composes nothing.
#pragma once

#include "Bitmap.h"
#include "Canvas.h"
#include "Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

// The areas a paint must compose, kept as a few rectangles within a limit. A new area merges
// with every area it touches whenever their bounding box costs no more than keeping both apart
// plus one row and one column of it; past kMaxRects areas, their bounding box stands for all.
class DirtyAreas {
  public:
    static constexpr std::size_t kMaxRects = 48;

    // Areas are clipped to `limit`.
    void Reset(const TRect& limit);
    void Add(const TRect& area);
    const std::vector<TRect>& Rects() const { return FRects; }

  private:
    TRect FLimit;
    std::vector<TRect> FRects;
};

class Compositor {
  public:
    // Starts the next display list: each control records its draw ops into Ops(), then
    // EndLayer() closes its share of them.
    void BeginList();
    std::vector<DrawOp>& Ops() { return FOps[1 - FCurrent]; }
    // `control` identifies the layer from one list to the next; `bounds` is where it stands.
    void EndLayer(const void* control, const TRect& bounds, std::size_t firstOp);

    // Composes the list just recorded into the frame of width x height pixels, filled with
    // `background` beneath the layers: everything when `everything` is set, the size changed or
    // no earlier list is known, else the areas where the list differs from the previous one.
    // Inverting ops keep off `kept`'s key where one is given. Returns the areas composed.
    const std::vector<TRect>& Compose(int width, int height, std::uint32_t background,
                                      bool everything, const KeptOffKey* kept);
    // The next compose composes everything (the background's colour changed, say).
    void Forget() { FHaveList = false; }

    const TBitmap& Surface() const { return FFrame; }
    // Pixels composed by the last compose, for measuring.
    long long LastComposedPixels() const { return FLastComposedPixels; }

  private:
    struct Layer {
        const void* Control;
        TRect Bounds;
        std::size_t First;
        std::size_t Count;
    };

    void Diff();

    TBitmap FFrame;
    std::vector<DrawOp> FOps[2];
    std::vector<Layer> FLayers[2];
    int FCurrent = 0;
    bool FHaveList = false;
    DirtyAreas FDirty;
    long long FLastComposedPixels = 0;
};

} // namespace ui
