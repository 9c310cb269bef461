// The overlay's shape on X when the cross-hair moves one step on a 1920 x 1080 frame: the
// rectangles presented rescanned and spliced into the kept runs, and the bands made, beside a
// rescan of the whole frame at each present. The frame is overlay-like: key background, rulers
// 25 pixels thick along the top and the left, a one-pixel line each way, a readout that follows
// the cross-hair and a few fixed number cells, whose glyphs stand on the key as text does.
#include "ui/Bitmap.h"
#include "ui/gtk/KeyShape.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::uint32_t kKey = ui::ColorToPixel(ui::clFuchsia);
constexpr std::uint32_t kRuler = ui::ColorToPixel(ui::clSilver);
constexpr std::uint32_t kInk = ui::ColorToPixel(ui::clBlack);
constexpr std::uint32_t kLine = ui::ColorToPixel(ui::clRed);

void Fill(ui::TBitmap& frame, const ui::TRect& r, std::uint32_t pixel) {
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill(frame.Row(y) + r.Left, frame.Row(y) + r.Right, pixel);
}

// Digit-like glyphs, 6 x 9 pixels on an 8-pixel pitch: a few runs per row, as text has.
void Number(ui::TBitmap& frame, ui::TPoint at, int value) {
    for (int digit = 0; digit < 4; ++digit, value /= 10) {
        const int d = value % 10;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 6; ++x)
                if ((x * 7 + y * 3 + d * 5) % 11 < 4)
                    frame.Row(at.Y + y)[at.X + (3 - digit) * 8 + x] = kInk;
    }
}

ui::TRect ReadoutAt(ui::TPoint crossHair) {
    return ui::TRect::FromSize(crossHair.X + 12, crossHair.Y + 12, 34, 11);
}

ui::TBitmap Frame(ui::TPoint crossHair) {
    ui::TBitmap frame(kWidth, kHeight);
    Fill(frame, frame.BoundsRect(), kKey);
    Fill(frame, {0, 0, kWidth, 25}, kRuler);
    Fill(frame, {0, 0, 25, kHeight}, kRuler);
    for (int x = 25; x < kWidth; x += 2)
        Fill(frame, {x, 25 - (x % 10 == 1 ? 10 : 5), x + 1, 25}, kInk);
    for (const ui::TPoint cell : {ui::TPoint{60, 40}, ui::TPoint{1700, 40}, ui::TPoint{40, 900}})
        Number(frame, cell, cell.X + cell.Y);
    Fill(frame, {crossHair.X, 0, crossHair.X + 1, kHeight}, kLine);
    Fill(frame, {0, crossHair.Y, kWidth, crossHair.Y + 1}, kLine);
    const ui::TRect readout = ReadoutAt(crossHair);
    Number(frame, {readout.Left + 1, readout.Top + 1}, crossHair.X);
    return frame;
}

// Steps back and forth between two neighbouring places of the cross-hair, presenting what the
// compositor presents: the old and new lines, each pair one rectangle, and the readout's old and
// new place. With `full`, the whole frame at each step instead.
void BM_CrossHairStep(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    const ui::TPoint a{700, 500};
    const ui::TPoint b{701, 501};
    const ui::TBitmap frames[] = {Frame(a), Frame(b)};
    const std::vector<ui::TRect> presented = {
        {a.X, 0, b.X + 1, kHeight}, {0, a.Y, kWidth, b.Y + 1}, ReadoutAt(a).Union(ReadoutAt(b))};
    ui::gtk::KeyShape shape(kKey);
    shape.Update(frames[0], {});
    std::size_t step = 0;
    std::size_t rectangles = 0;
    for (auto _ : state) {
        const ui::TBitmap& frame = frames[++step % 2];
        if (full) {
            shape.Update(frame, frame.BoundsRect());
        } else {
            for (const ui::TRect& r : presented)
                shape.Update(frame, r);
        }
        rectangles = shape.Bands().size();
        benchmark::DoNotOptimize(rectangles);
    }
    state.counters["shape_rects"] = benchmark::Counter(static_cast<double>(rectangles));
}

} // namespace

BENCHMARK(BM_CrossHairStep)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
