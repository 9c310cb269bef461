// The overlay's shape on X, kept from what each present painted, must always be the shape of the
// whole frame: the keeper is checked against a scan of every pixel, over tables of paints and
// presents and over seeded random ones.
#include "ui/LeakCounter.h"
#include "ui/gtk/KeyShape.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <new>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace ui::gtk {

void PrintTo(const ShapeRect& r, std::ostream* out) {
    *out << "{x " << r.X << ", y " << r.Y << ", w " << r.Width << ", h " << r.Height << "}";
}

} // namespace ui::gtk

using namespace ui;
using namespace ui::gtk;

namespace {

constexpr std::uint32_t kKey = ColorToPixel(clFuchsia);
constexpr std::uint32_t kInk = ColorToPixel(clBlack);
constexpr std::uint32_t kPaper = ColorToPixel(clWhite);

void Fill(TBitmap& frame, const TRect& area, std::uint32_t pixel) {
    const TRect r = area.Intersect(frame.BoundsRect());
    if (r.IsEmpty())
        return;
    for (int y = r.Top; y < r.Bottom; ++y)
        std::fill(frame.Row(y) + r.Left, frame.Row(y) + r.Right, pixel);
}

TBitmap KeyFrame(int width, int height) {
    TBitmap frame(width, height);
    Fill(frame, frame.BoundsRect(), kKey);
    return frame;
}

// The shape from scratch, pixel by pixel: each row's runs of non-key pixels, a band for each
// stretch of rows whose runs are equal.
std::vector<ShapeRect> ScannedBands(const TBitmap& frame) {
    std::vector<std::vector<std::pair<int, int>>> rows(static_cast<std::size_t>(frame.Height()));
    for (int y = 0; y < frame.Height(); ++y) {
        auto& runs = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < frame.Width(); ++x) {
            if (frame.Row(y)[x] == kKey)
                continue;
            if (!runs.empty() && runs.back().second == x)
                ++runs.back().second;
            else
                runs.emplace_back(x, x + 1);
        }
    }
    std::vector<ShapeRect> bands;
    std::size_t top = 0;
    for (std::size_t y = 1; y <= rows.size(); ++y) {
        if (y < rows.size() && rows[y] == rows[top])
            continue;
        for (const auto& [begin, end] : rows[top])
            bands.push_back({static_cast<std::int16_t>(begin), static_cast<std::int16_t>(top),
                             static_cast<std::uint16_t>(end - begin),
                             static_cast<std::uint16_t>(y - top)});
        top = y;
    }
    return bands;
}

// What X is told to show: exactly the non-key pixels, each once, in Y-X bands (a band's
// rectangles share their rows and go left to right; bands go top to bottom).
void ExpectShapeOf(const std::vector<ShapeRect>& bands, const TBitmap& frame) {
    EXPECT_EQ(bands, ScannedBands(frame));
    std::vector<int> covered(static_cast<std::size_t>(frame.Width() * frame.Height()));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const ShapeRect& r = bands[i];
        for (int y = r.Y; y < r.Y + r.Height; ++y)
            for (int x = r.X; x < r.X + r.Width; ++x)
                ++covered[static_cast<std::size_t>(y * frame.Width() + x)];
        if (i == 0)
            continue;
        const ShapeRect& p = bands[i - 1];
        const bool sameBand = p.Y == r.Y && p.Height == r.Height && p.X + p.Width < r.X;
        EXPECT_TRUE(sameBand || p.Y + p.Height <= r.Y) << "rectangle " << i;
    }
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            ASSERT_EQ(covered[static_cast<std::size_t>(y * frame.Width() + x)],
                      frame.Row(y)[x] == kKey ? 0 : 1)
                << "pixel " << x << ", " << y;
}

// What a present must send of `presented`: the bounding box of its non-key pixels in the frame,
// or of all its pixels after a scan of the whole frame.
TRect ToSend(const TBitmap& frame, const TRect& presented, bool scannedWhole) {
    const TRect r = presented.Intersect(frame.BoundsRect());
    if (r.IsEmpty() || scannedWhole)
        return r;
    TRect ink;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (frame.Row(y)[x] != kKey)
                ink = ink.Union({x, y, x + 1, y + 1});
    return ink;
}

// Updates the shape with one presented rectangle and checks what it says is to be sent; all
// empty rectangles are alike.
void UpdateAndCheckSent(KeyShape& shape, const TBitmap& frame, const TRect& presented,
                        bool scannedWhole) {
    const TRect sent = shape.Update(frame, presented);
    const TRect expected = ToSend(frame, presented, scannedWhole);
    if (expected.IsEmpty())
        EXPECT_TRUE(sent.IsEmpty()) << "presented " << ::testing::PrintToString(presented)
                                    << ", sent " << ::testing::PrintToString(sent);
    else
        EXPECT_EQ(sent, expected) << "presented " << ::testing::PrintToString(presented);
}

struct Paint {
    TRect Area;
    std::uint32_t Pixel;
};

// What a present painted and which rectangles it presented (none given: those painted). A
// present with a size first makes the frame that size, all key.
struct Present {
    Present(std::vector<Paint> paints, std::vector<TRect> presented = {}, TPoint size = {-1, -1})
        : Paints(std::move(paints)), Presented(std::move(presented)), Size(size) {}

    std::vector<Paint> Paints;
    std::vector<TRect> Presented;
    TPoint Size;
};

// The overlay's picture in small: rulers 3 pixels thick along the top and the left, a cross-hair
// of one-pixel lines, on a 40 x 30 frame.
std::vector<Paint> CrossHairAt(int x, int y) {
    return {{{0, 0, 40, 3}, kInk},
            {{0, 0, 3, 30}, kInk},
            {{x, 0, x + 1, 30}, kPaper},
            {{0, y, 40, y + 1}, kPaper}};
}

// The cross-hair moving: the old lines erased, the rulers and the new lines drawn, the old and
// new places of each line presented.
Present MoveCrossHair(TPoint from, TPoint to) {
    std::vector<Paint> paints{{{from.X, 0, from.X + 1, 30}, kKey},
                              {{0, from.Y, 40, from.Y + 1}, kKey}};
    for (const Paint& p : CrossHairAt(to.X, to.Y))
        paints.push_back(p);
    return {paints,
            {{from.X, 0, from.X + 1, 30},
             {to.X, 0, to.X + 1, 30},
             {0, from.Y, 40, from.Y + 1},
             {0, to.Y, 40, to.Y + 1}}};
}

TEST(KeyShape, KeepsTheShapeOfTheWholeFrameFromThePresentedRectangles) {
    struct Case {
        const char* what;
        TPoint size;
        std::vector<Paint> start;
        std::vector<Present> presents;
    };
    const Case cases[] = {
        {"all key", {12, 8}, {}, {{{}, {{0, 0, 12, 8}}}}},
        {"no key", {12, 8}, {{{0, 0, 12, 8}, kInk}}, {{{{{3, 2, 7, 5}, kPaper}}}}},
        {"a single pixel drawn and erased",
         {12, 8},
         {},
         {{{{{5, 3, 6, 4}, kInk}}}, {{{{5, 3, 6, 4}, kKey}}}}},
        {"runs crossing both edges, cut inside",
         {12, 8},
         {{{2, 1, 10, 4}, kInk}},
         {{{{{6, 1, 8, 4}, kKey}}, {{5, 0, 8, 6}}}}},
        {"runs on either side joined through the rectangle",
         {12, 8},
         {{{2, 2, 5, 3}, kInk}, {{7, 2, 10, 3}, kInk}},
         {{{{{5, 2, 7, 3}, kInk}}}}},
        {"a run ending at the rectangle's left edge grows into it",
         {12, 8},
         {{{2, 2, 5, 3}, kInk}},
         {{{{{5, 2, 6, 3}, kInk}}, {{5, 0, 8, 8}}}}},
        {"a run beginning at the rectangle's right edge grows into it",
         {12, 8},
         {{{8, 2, 10, 3}, kInk}},
         {{{{{7, 2, 8, 3}, kInk}}, {{5, 2, 8, 3}}}}},
        {"a run across the rectangle, unchanged, then split",
         {12, 8},
         {{{1, 4, 11, 5}, kInk}},
         {{{{{4, 4, 6, 5}, kPaper}}}, {{{{4, 4, 6, 5}, kKey}}}, {{{{4, 4, 6, 5}, kInk}}}}},
        {"runs shrinking at both ends of the rectangle",
         {12, 8},
         {{{2, 3, 10, 4}, kInk}},
         {{{{{0, 3, 4, 4}, kKey}, {{8, 3, 12, 4}, kKey}}, {{0, 3, 12, 4}}}}},
        {"rows all key between equal rows",
         {12, 8},
         {{{0, 0, 12, 8}, kInk}},
         {{{{{0, 3, 12, 5}, kKey}}}, {{{{0, 3, 12, 4}, kInk}}}, {{{{0, 4, 12, 5}, kInk}}}}},
        {"the cross-hair moving, over the rulers and to the frame's edges",
         {40, 30},
         CrossHairAt(10, 12),
         {MoveCrossHair({10, 12}, {11, 13}), MoveCrossHair({11, 13}, {1, 1}),
          MoveCrossHair({1, 1}, {39, 29}), MoveCrossHair({39, 29}, {0, 0}),
          MoveCrossHair({0, 0}, {20, 15})}},
        {"several rectangles in one present, apart and overlapping",
         {12, 8},
         {{{0, 0, 12, 1}, kInk}},
         {{{{{1, 1, 3, 3}, kInk}, {{8, 5, 11, 7}, kInk}, {{4, 0, 6, 8}, kPaper}}},
          {{{{2, 2, 9, 6}, kKey}, {{5, 4, 10, 8}, kInk}}}}},
        {"rectangles at the frame's edges and beyond",
         {12, 8},
         {},
         {{{{{-2, -2, 1, 1}, kInk}, {{11, 7, 14, 10}, kInk}}},
          {{{{0, 0, 1, 8}, kInk}, {{0, 7, 12, 8}, kInk}, {{11, 0, 12, 8}, kInk}}},
          {{{{-5, 3, 20, 4}, kInk}}},
          {{}, {{12, 0, 20, 8}, {0, -4, 12, 0}}},
          {{{{0, 0, 12, 8}, kKey}}, {{-100, -100, 100, 100}}}}},
        {"frames resized, scanned whole whatever is presented",
         {12, 8},
         {{{0, 0, 12, 8}, kInk}},
         {{{{{15, 0, 20, 5}, kInk}}, {{0, 0, 1, 1}}, {20, 5}},
          {{{{0, 0, 6, 10}, kInk}}, {}, {6, 10}},
          {{}, {{0, 0, 6, 10}}, {0, 0}},
          {{{{2, 1, 4, 2}, kInk}}, {{0, 0, 1, 1}}, {6, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap frame = KeyFrame(c.size.X, c.size.Y);
        for (const Paint& p : c.start)
            Fill(frame, p.Area, p.Pixel);
        KeyShape shape(kKey);
        shape.Update(frame, {});
        ExpectShapeOf(shape.Bands(), frame);
        for (std::size_t i = 0; i < c.presents.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "present " << i);
            const Present& present = c.presents[i];
            if (present.Size.X >= 0)
                frame = KeyFrame(present.Size.X, present.Size.Y);
            std::vector<TRect> presented = present.Presented;
            for (const Paint& p : present.Paints) {
                Fill(frame, p.Area, p.Pixel);
                if (present.Presented.empty())
                    presented.push_back(p.Area);
            }
            bool resized = present.Size.X >= 0;
            for (const TRect& r : presented) {
                UpdateAndCheckSent(shape, frame, r, resized);
                resized = false;
            }
            ExpectShapeOf(shape.Bands(), frame);
        }
    }
}

// Random rectangles, lines and pixels of the key and of two other colours on frames of random
// sizes, presented as painted, as their bounding box or as bigger rectangles reaching past the
// frame; now and then the frame takes another size.
TEST(KeyShape, FollowsRandomPaintsAsAScanOfTheWholeFrame) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        const auto uniform = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        const auto randomSpan = [&](int size) {
            const int length = uniform(0, 3) == 0 ? 1 : uniform(1, size + 4);
            const int start = uniform(-3, size + 2);
            return std::pair{start, start + length};
        };
        const std::uint32_t pixels[] = {kKey, kKey, kInk, kPaper};
        TBitmap frame = KeyFrame(uniform(1, 48), uniform(1, 32));
        KeyShape shape(kKey);
        bool resized = true;
        const auto update = [&](const TRect& r) {
            UpdateAndCheckSent(shape, frame, r, resized);
            resized = false;
        };
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(::testing::Message() << "step " << step);
            if (uniform(0, 40) == 0) {
                const int width = uniform(0, 48), height = uniform(0, 32);
                resized = resized || width != frame.Width() || height != frame.Height();
                frame = KeyFrame(width, height);
            }
            std::vector<TRect> painted;
            for (int n = uniform(1, 4); n > 0; --n) {
                const auto [left, right] = randomSpan(frame.Width());
                const auto [top, bottom] = randomSpan(frame.Height());
                painted.push_back({left, top, right, bottom});
                Fill(frame, painted.back(), pixels[uniform(0, 3)]);
            }
            switch (uniform(0, 2)) {
            case 0:
                for (const TRect& r : painted)
                    update(r);
                break;
            case 1: {
                TRect box;
                for (const TRect& r : painted)
                    box = box.Union(r);
                update(box);
                break;
            }
            default:
                for (const TRect& r : painted)
                    update({r.Left - uniform(0, 5), r.Top - uniform(0, 5), r.Right + uniform(0, 5),
                            r.Bottom + uniform(0, 5)});
            }
            ASSERT_EQ(shape.Bands(), ScannedBands(frame));
        }
    }
}

TEST(KeyShape, TellsWhetherAPresentChangedTheShape) {
    struct Step {
        const char* what;
        std::vector<Paint> paints;
        TRect presented;
        bool changed;
    };
    const Step steps[] = {
        {"the first frame, all key: the window is still unshaped", {}, {}, true},
        {"nothing painted", {}, {0, 0, 10, 6}, false},
        {"key over key", {{{2, 2, 5, 4}, kKey}}, {2, 2, 5, 4}, false},
        {"ink drawn", {{{2, 2, 5, 4}, kInk}}, {2, 2, 5, 4}, true},
        {"another colour over the ink", {{{2, 2, 5, 4}, kPaper}}, {0, 0, 10, 6}, false},
        {"a pixel erased", {{{4, 3, 5, 4}, kKey}}, {4, 3, 5, 4}, true},
        {"ink outside what is presented", {{{8, 0, 9, 1}, kInk}}, {0, 1, 10, 6}, false},
    };
    TBitmap frame = KeyFrame(10, 6);
    KeyShape shape(kKey);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (const Paint& p : s.paints)
            Fill(frame, p.Area, p.Pixel);
        shape.Update(frame, s.presented);
        EXPECT_EQ(shape.Changed(), s.changed);
        shape.Bands();
        EXPECT_FALSE(shape.Changed());
    }
    // A frame of another size is a new shape even when it shows the same pixels.
    frame = KeyFrame(10, 7);
    Fill(frame, {2, 2, 5, 4}, kInk);
    Fill(frame, {4, 3, 5, 4}, kKey);
    Fill(frame, {8, 0, 9, 1}, kInk);
    shape.Update(frame, {});
    EXPECT_TRUE(shape.Changed());
}

// Once the rows hold as many runs as the cross-hair's places give them, moving it again asks
// the heap for nothing: every allocation is refused, and none must be asked for.
TEST(KeyShape, MovingTheCrossHairAgainAllocatesNothing) {
    TBitmap frame = KeyFrame(40, 30);
    for (const Paint& p : CrossHairAt(0, 0))
        Fill(frame, p.Area, p.Pixel);
    KeyShape shape(kKey);
    shape.Update(frame, {});
    shape.Bands();
    std::vector<Present> moves;
    for (int i = 0; i < 39; ++i)
        moves.push_back(MoveCrossHair({i, i * 29 / 39}, {i + 1, (i + 1) * 29 / 39}));
    moves.push_back(MoveCrossHair({39, 29}, {0, 0}));
    const auto moveAll = [&] {
        for (const Present& move : moves) {
            for (const Paint& p : move.Paints)
                Fill(frame, p.Area, p.Pixel);
            for (const TRect& r : move.Presented)
                shape.Update(frame, r);
            shape.Bands();
        }
    };
    moveAll();
    bool refused = false;
    LeakCounter::RefuseFrom(1);
    try {
        moveAll();
    } catch (const std::bad_alloc&) {
        refused = true;
    }
    LeakCounter::RefuseFrom(0);
    EXPECT_FALSE(refused);
    ExpectShapeOf(shape.Bands(), frame);
}

} // namespace
