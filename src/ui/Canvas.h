// Drawing in software with exact rules, the same on every platform: a line covers its start
// point and every pixel up to, but not including, its end point; a rectangle includes its left
// and top edges and excludes its right and bottom edges.
//
// Every drawing call becomes a DrawOp. A canvas either rasterizes each op at once into its
// target bitmap, or records it in a display list that the form replays later (so that a form
// can find out which areas of a repaint really changed).
#pragma once

#include "Bitmap.h"
#include "Platform.h"
#include "Types.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

enum TPenMode { pmCopy, pmNotXor };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    TPenMode Mode = pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TFont {
    std::string Name = "Tahoma";
    int Height = -11;
    TColor Color = clWindowText;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// The part a font plays, by the face the program names: "MS Gothic", the fixed-width face, sets
// figures; every other face is the interface's.
FontSpec SpecOf(const TFont& font);

// One drawing step in target coordinates, with the clip it was drawn under.
struct DrawOp {
    enum Kind : std::uint8_t { Line, Fill, Text, Picture };
    Kind Op = Fill;
    TPenMode Mode = pmCopy;  // Line
    bool FillCell = false;   // Text: fill the character cells with CellColor first
    std::uint32_t Pixel = 0; // Line, Fill: pen or brush; Text: glyph colour
    std::uint32_t CellPixel = 0;
    TRect Clip;
    TPoint A;                             // Line: start; Text, Picture: top-left
    TPoint B;                             // Line: end (excluded)
    TRect Area;                           // Fill: the rectangle
    std::string Chars;                    // Text
    FontSpec Font;                        // Text
    bool Drawn = true;                    // Text: its font gave glyphs
    std::shared_ptr<const TBitmap> Image; // Picture

    // The pixels this op may touch, within its clip.
    TRect Extent() const;
    // Whether the op paints every pixel of its Extent() one way, whatever its place in it: a
    // fill, or a line along a row or a column. Two such ops that differ only in where they stand
    // paint the same on the pixels both cover.
    bool Uniform() const;
    friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

// A colour that inverting ops must not produce, and the one they write in its place. On a form
// with a transparent colour, an inverted pixel of exactly that colour would neither show nor
// take the mouse: a ruler's marker over pure green would be a see-through line, and a press at
// the pointer, which is always on the marker, would fall through to the window beneath.
struct KeptOffKey {
    std::uint32_t Key = 0; // pixels
    std::uint32_t Instead = 0;
};

// Rasterizes one op into `target`, further limited to `limit`, keeping inversions off `kept`'s
// key where one is given.
void Rasterize(const DrawOp& op, TBitmap& target, const TRect& limit,
               const KeptOffKey* kept = nullptr);

class TCanvas {
  public:
    TCanvas() = default;
    explicit TCanvas(TBitmap& target);

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void TextOut(int x, int y, const std::string& text);
    void Draw(int x, int y, const std::shared_ptr<const TBitmap>& picture);
    TPoint PenPos() const { return FPenPos; }
    // The size of a text's character cells in the current font.
    TPoint TextExtent(const std::string& text) const;

    // Draw straight into `target`, with the canvas's (0, 0) at `origin` and nothing outside
    // `clip` (target coordinates).
    void BindTarget(TBitmap& target, TPoint origin, const TRect& clip);
    // Record ops into `list` instead, in the coordinates of the surface under `origin`.
    void BindRecorder(std::vector<DrawOp>& list, TPoint origin, const TRect& clip);

  private:
    void Emit(DrawOp& op);
    std::uint32_t Resolve(TColor c) const;
    FontSpec CurrentFont() const;

    TBitmap* FTarget = nullptr;
    std::vector<DrawOp>* FRecorder = nullptr;
    TPoint FOrigin;
    TRect FClip;
    TPoint FPenPos;
};

} // namespace ui
