/*
 * Turns canvas calls into drawing ops, and ops into pixels. The TCanvas drawing methods add the
 * origin, resolve the colour and fill in a DrawOp, which Emit either moves into the bound display
 * list or hands to Rasterize at once. Rasterize cuts the op to its own clip, the caller's limit
 * and the bitmap before anything is written, so FillSpan can write whole runs without checks.
 * LineSpan serves both Extent and Rasterize, which keeps the area reported for a straight line
 * equal to the pixels it paints.
 */
#include "Canvas.h"

#include "GlyphCache.h"
#include "Runtime.h"

#include <cstdlib>
#include <utility>

namespace ui {

namespace {

// Also true when A equals B, which is why Extent and Rasterize test for that case first.
bool AxisAligned(const DrawOp& op) {
    return op.A.X == op.B.X || op.A.Y == op.B.Y;
}

// The pixels of an axis-aligned line: from A up to, not including, B.
TRect LineSpan(TPoint a, TPoint b) {
    // A line running left drops B at its low end, so both edges shift by one: from (5, 2) to (2,
    // 2) gives Left 3 and Right 6, the pixels 3, 4 and 5.
    if (a.Y == b.Y)
        return a.X <= b.X ? TRect{a.X, a.Y, b.X, a.Y + 1} : TRect{b.X + 1, a.Y, a.X + 1, a.Y + 1};
    return a.Y <= b.Y ? TRect{a.X, a.Y, a.X + 1, b.Y} : TRect{a.X, b.Y + 1, a.X + 1, a.Y + 1};
}

// NOT (pen XOR pixel), off the kept key.
std::uint32_t NotXor(std::uint32_t pen, std::uint32_t pixel, const KeptOffKey* kept) {
    // The mask clears the top byte, which the NOT would otherwise turn on, so that the result can
    // equal a 24-bit key. Pen 0xFF0000 over 0x00FF00 gives 0x0000FF; the same pen over that gives
    // 0x00FF00 back, unless the key's replacement stepped in.
    const std::uint32_t p = ~(pen ^ pixel) & 0xFFFFFF;
    return kept != nullptr && p == kept->Key ? kept->Instead : p;
}

void PlotPixel(TBitmap& target, const TRect& limit, int x, int y, std::uint32_t pixel,
               TPenMode mode, const KeptOffKey* kept) {
    // Slanted lines are clipped pixel by pixel while the stepping runs from the true start, so a
    // partial repaint hits the same pixels as a full one.
    if (!limit.Contains({x, y}))
        return;
    std::uint32_t& p = target.Row(y)[x];
    p = mode == pmCopy ? pixel : NotXor(pixel, p, kept);
}

void FillSpan(TBitmap& target, const TRect& r, std::uint32_t pixel, TPenMode mode,
              const KeptOffKey* kept) {
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint32_t* row = target.Row(y);
        if (mode == pmCopy) {
            std::fill(row + r.Left, row + r.Right, pixel);
        } else {
            for (int x = r.Left; x < r.Right; ++x)
                row[x] = NotXor(pixel, row[x], kept);
        }
    }
}

} // namespace

TRect DrawOp::Extent() const {
    switch (Op) {
    case Line:
        if (A == B)
            return {};
        if (AxisAligned(*this))
            return LineSpan(A, B).Intersect(Clip);
        // The bounding box of a slanted line holds far more than the line's own pixels. That is
        // allowed: too large an area costs extra composing, too small a one would leave stale
        // pixels.
        return TRect{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X) + 1,
                     std::max(A.Y, B.Y) + 1}
            .Intersect(Clip);
    case Fill:
        return Area.Intersect(Clip);
    case Text: {
        const TextMask& m = GlyphsFor(Font, Chars);
        return TRect::FromSize(A.X, A.Y, m.Width, m.Height).Intersect(Clip);
    }
    case Picture:
        return Image ? TRect::FromSize(A.X, A.Y, Image->Width(), Image->Height()).Intersect(Clip)
                     : TRect{};
    }
    return {};
}

bool DrawOp::Uniform() const {
    return Op == Fill || (Op == Line && AxisAligned(*this));
}

void Rasterize(const DrawOp& op, TBitmap& target, const TRect& limit, const KeptOffKey* kept) {
    const TRect bound = op.Clip.Intersect(limit).Intersect(target.BoundsRect());
    if (bound.IsEmpty())
        return;
    switch (op.Op) {
    case DrawOp::Line: {
        if (op.A == op.B)
            return;
        if (AxisAligned(op)) {
            const TRect span = LineSpan(op.A, op.B).Intersect(bound);
            if (!span.IsEmpty())
                FillSpan(target, span, op.Pixel, op.Mode, kept);
            return;
        }
        const int dx = std::abs(op.B.X - op.A.X), dy = std::abs(op.B.Y - op.A.Y);
        const int sx = op.A.X < op.B.X ? 1 : -1, sy = op.A.Y < op.B.Y ? 1 : -1;
        // Bresenham's stepping, with `err` weighing the steps still owed in x against those in y.
        // From (0, 0) to (3, 1) `err` starts at 2 and the loop plots (0, 0), (1, 0) and (2, 1),
        // then stops on reaching B without plotting it.
        int err = dx - dy, x = op.A.X, y = op.A.Y;
        while (x != op.B.X || y != op.B.Y) {
            PlotPixel(target, bound, x, y, op.Pixel, op.Mode, kept);
            const int e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
        return;
    }
    case DrawOp::Fill: {
        const TRect r = op.Area.Intersect(bound);
        if (!r.IsEmpty())
            FillSpan(target, r, op.Pixel, pmCopy, nullptr);
        return;
    }
    case DrawOp::Text: {
        const TextMask& m = GlyphsFor(op.Font, op.Chars);
        const TRect cell = TRect::FromSize(op.A.X, op.A.Y, m.Width, m.Height).Intersect(bound);
        if (cell.IsEmpty())
            return;
        if (op.FillCell)
            FillSpan(target, cell, op.CellPixel, pmCopy, nullptr);
        for (int y = cell.Top; y < cell.Bottom; ++y) {
            // The cell may be cut at its top or left, so the mask is indexed by the distance from
            // op.A and not from the cell's corner: with A.Y at 10 and a clip starting at 13, the
            // first mask row read is 3.
            const std::uint8_t* bits = m.Bits.data() + static_cast<std::size_t>(y - op.A.Y) *
                                                           static_cast<std::size_t>(m.Width);
            std::uint32_t* row = target.Row(y);
            for (int x = cell.Left; x < cell.Right; ++x) {
                if (bits[x - op.A.X])
                    row[x] = op.Pixel;
            }
        }
        return;
    }
    case DrawOp::Picture: {
        if (!op.Image)
            return;
        const TRect r =
            TRect::FromSize(op.A.X, op.A.Y, op.Image->Width(), op.Image->Height()).Intersect(bound);
        for (int y = r.Top; y < r.Bottom; ++y) {
            // The source is offset by what the clip cut away, as for text. Pixels are copied
            // opaquely, whatever the op's mode.
            const std::uint32_t* src = op.Image->Row(y - op.A.Y) + (r.Left - op.A.X);
            std::copy(src, src + r.Width(), target.Row(y) + r.Left);
        }
        return;
    }
    }
}

TCanvas::TCanvas(TBitmap& target) : FTarget(&target) {}

void TCanvas::BindTarget(TBitmap& target, TPoint origin, const TRect& clip) {
    // Binding sets one destination and clears the other, which Emit relies on because it looks at
    // the recorder first. The pen, brush, font and pen position carry over.
    FTarget = &target;
    FRecorder = nullptr;
    FOrigin = origin;
    FClip = clip;
}

void TCanvas::BindRecorder(std::vector<DrawOp>& list, TPoint origin, const TRect& clip) {
    FTarget = nullptr;
    FRecorder = &list;
    FOrigin = origin;
    FClip = clip;
}

std::uint32_t TCanvas::Resolve(TColor c) const {
    return ColorToPixel(ColorToRGB(c));
}

FontSpec SpecOf(const TFont& font) {
    return {font.Name == "MS Gothic" ? FontRole::Figures : FontRole::Interface, font.Height};
}

FontSpec TCanvas::CurrentFont() const {
    return SpecOf(Font);
}

void TCanvas::Emit(DrawOp& op) {
    if (FRecorder != nullptr) {
        // The clip is stored with the op and not applied yet; Rasterize applies it at each replay.
        op.Clip = FClip;
        FRecorder->push_back(std::move(op));
    } else if (FTarget != nullptr) {
        // A canvas made by its bitmap always covers the whole of it, whatever its size now.
        op.Clip = FClip.IsEmpty() && FOrigin == TPoint{} ? FTarget->BoundsRect() : FClip;
        Rasterize(op, *FTarget, op.Clip);
    }
}

void TCanvas::MoveTo(int x, int y) {
    FPenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    DrawOp op;
    op.Op = DrawOp::Line;
    op.Mode = Pen.Mode;
    op.Pixel = Resolve(Pen.Color);
    // The op takes target coordinates, while FPenPos stays in the canvas's own, so binding to
    // another origin does not shift the pen.
    op.A = {FPenPos.X + FOrigin.X, FPenPos.Y + FOrigin.Y};
    op.B = {x + FOrigin.X, y + FOrigin.Y};
    FPenPos = {x, y};
    if (op.A != op.B)
        Emit(op);
}

void TCanvas::FillRect(const TRect& r) {
    if (Brush.Style == bsClear || r.IsEmpty())
        return;
    DrawOp op;
    op.Op = DrawOp::Fill;
    op.Pixel = Resolve(Brush.Color);
    op.Area = r.Offset(FOrigin.X, FOrigin.Y);
    Emit(op);
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.IsEmpty())
        return;
    // The corners are filled twice, which does no harm because fills copy and never invert. The
    // frame takes the brush's colour, not the pen's, and a clear brush draws none.
    FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    DrawOp op;
    op.Op = DrawOp::Text;
    op.Pixel = Resolve(Font.Color);
    op.FillCell = Brush.Style == bsSolid;
    // A clear brush leaves 0 here, so that a change of its unused colour does not make two
    // otherwise equal ops compare as different.
    op.CellPixel = op.FillCell ? Resolve(Brush.Color) : 0;
    op.A = {x + FOrigin.X, y + FOrigin.Y};
    op.Chars = text;
    op.Font = CurrentFont();
    // Measured before the op moves into a display list, while it still holds its font. A text
    // whose font was refused draws nothing, and differs from the same text drawn later.
    const TextMask& glyphs = GlyphsFor(op.Font, text);
    const int width = glyphs.Width;
    op.Drawn = !glyphs.Bits.empty() || text.empty();
    Emit(op);
    FPenPos = {x + width, y};
}

TPoint TCanvas::TextExtent(const std::string& text) const {
    const TextMask& m = GlyphsFor(CurrentFont(), text);
    return {m.Width, m.Height};
}

void TCanvas::Draw(int x, int y, const std::shared_ptr<const TBitmap>& picture) {
    if (!picture)
        return;
    DrawOp op;
    op.Op = DrawOp::Picture;
    op.A = {x + FOrigin.X, y + FOrigin.Y};
    // The op shares ownership of the bitmap, and ops compare it by address. While a recorded op
    // holds the old picture, a new one cannot turn up at the same address and pass for it.
    op.Image = picture;
    Emit(op);
}

} // namespace ui
