// X has no colour key without a compositor, so the overlay's window is shaped instead: its
// visible and input shape are the frame's pixels that are not of the key colour. Rescanning a
// whole 1920 x 1080 frame at each present costs about a third of a core at 100 Hz; this keeps
// the shape as Y-X bands (stretches of rows with equal runs of non-key pixels) and rescans only
// the rectangles a present painted. A rectangle's rows that show the same pixels as the row above
// them, as a vertical line's do, are taken in with the row above: a present touches the kept
// shape once per distinct row, not once per row. The shape comes out in the form that the SHAPE
// extension takes as it is. It includes no X header, so it builds and is tested on any host; the
// X backend hands its rectangles to XShapeCombineRectangles.
#pragma once

#include "ui/Bitmap.h"
#include "ui/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui::gtk {

// One rectangle of the shape in the layout of Xlib's XRectangle (16-bit origin and size, in that
// order): X cannot express a window larger than that anyway.
struct ShapeRect {
    std::int16_t X;
    std::int16_t Y;
    std::uint16_t Width;
    std::uint16_t Height;

    friend bool operator==(const ShapeRect&, const ShapeRect&) = default;
};

class KeyShape {
  public:
    // `key` is the pixel (0x00RRGGBB, as TBitmap holds it) that is neither shown nor hit.
    explicit KeyShape(std::uint32_t key) : FKey(key) {}

    // Takes in a rectangle that a present painted: rescans `presented` (clipped to the frame)
    // and splices its runs into those kept. A frame of another size than the last one, the
    // first one included, is scanned whole whatever was presented. A present of several
    // rectangles calls this for each, then asks for Bands() once.
    // Returns the part of `presented` that the window must be sent: the bounding box of its
    // non-key pixels (empty when all are key), which the shape leaves out around it anyway;
    // after a scan of the whole frame, all of `presented` within the frame.
    TRect Update(const TBitmap& frame, const TRect& presented);

    // Whether an update since Bands() last gave the shape changed it (true before the first):
    // when not, the window keeps its shape and no request need be sent.
    bool Changed() const { return FChanged; }

    // The whole shape: bands from top to bottom, each band's rectangles from left to right, no
    // two neighbouring rows of equal runs in different bands; for one ShapeSet with YXBanded
    // ordering. The reference stays valid until the next call.
    const std::vector<ShapeRect>& Bands();

  private:
    // Non-key pixels [Begin, End) of a row. A row's runs are in order, and neither overlap nor
    // touch: touching runs are one.
    struct Run {
        int Begin;
        int End;

        friend bool operator==(const Run&, const Run&) = default;
    };
    // Rows [Top, Bottom) whose runs are FRuns[First, First + Count). Bands follow each other
    // without a gap from row 0 to the frame's height, and no two neighbours have equal runs.
    struct Band {
        int Top;
        int Bottom;
        std::size_t First;
        std::size_t Count;
    };

    // Adds rows [top, bottom) with these runs to the bands being made, joined to the last band
    // when its runs are equal.
    void Emit(int top, int bottom, const Run* runs, std::size_t count);
    // The runs of a row with `old` runs once [left, right) of `pixels` is scanned into them, into
    // FSpliced: the old runs outside the rectangle and the scanned runs inside it, joined where
    // they touch. Returns the scanned runs' extent, empty (begin >= end) when there are none.
    Run Splice(const std::uint32_t* pixels, const Run* old, std::size_t count, int left, int right);
    void Append(int begin, int end);

    std::uint32_t FKey;
    int FWidth = -1;
    int FHeight = -1;
    std::vector<Band> FBandList;
    std::vector<Run> FRuns;
    // The bands and runs being made by an update; swapped with those kept when they differ, so
    // that once they have grown to their usual size, updating allocates nothing.
    std::vector<Band> FNextBands;
    std::vector<Run> FNextRuns;
    std::vector<Run> FSpliced;
    std::vector<ShapeRect> FBands;
    bool FChanged = true;
};

} // namespace ui::gtk
