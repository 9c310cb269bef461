/*
 * Reads the screen's pixels through Xlib and compares them with what a test expects. Grab copies
 * an area into an Image, converting the server's pixel format to eight bits per channel; the other
 * readers build on it. An Image is addressed in screen coordinates, not from its own corner, so
 * callers use the same numbers before and after a grab. WaitForPixels grabs repeatedly until the
 * colours match or the deadline passes.
 */
#include "Pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// One colour channel of an image's pixels, by its mask.
class Channel {
  public:
    // The mask 0xF800, for example, gives a shift of 11 and a maximum of 31.
    explicit Channel(unsigned long mask)
        : FMask(mask), FShift(std::countr_zero(mask)), FMaximum(mask >> FShift) {}
    std::uint8_t operator()(unsigned long pixel) const {
        const unsigned long value = (pixel & FMask) >> FShift;
        // Stretches narrower channels to 0..255: with a maximum of 31, the value 16 becomes 16 *
        // 255 / 31 = 131.
        return static_cast<std::uint8_t>(FMaximum == 255 ? value : value * 255 / FMaximum);
    }

  private:
    // The order of these members matters: FMaximum is computed from FShift, which must be
    // initialized first.
    unsigned long FMask;
    int FShift;
    unsigned long FMaximum;
};

// Needs at least one pixel. Both outermost pixels belong to the area, hence the + 1: columns 3 to
// 7 make a width of 5.
Rect Bounds(const std::vector<ExpectedPixel>& pixels) {
    int left = pixels.front().X;
    int top = pixels.front().Y;
    int right = left;
    int bottom = top;
    for (const auto& p : pixels) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace

Rgb Image::At(int x, int y) const {
    if (!FArea.Contains(x, y)) {
        std::ostringstream message;
        message << "pixel (" << x << ", " << y << ") lies outside the image " << FArea;
        throw HarnessError(message.str());
    }
    // For an area at 100, 50 that is 20 wide, the pixel (103, 52) has index 2 * 20 + 3 = 43.
    return FPixels[static_cast<std::size_t>((y - FArea.Y) * FArea.Width + (x - FArea.X))];
}

Image Grab(XConnection& x, const Rect& area) {
    XImage* image = XGetImage(x.Raw(), x.Root(), area.X, area.Y, static_cast<unsigned>(area.Width),
                              static_cast<unsigned>(area.Height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::ostringstream message;
        message << "cannot read the screen's pixels in " << area;
        throw HarnessError(message.str());
    }
    std::vector<Rgb> pixels(static_cast<std::size_t>(area.Width) *
                            static_cast<std::size_t>(area.Height));
    const Channel red(image->red_mask);
    const Channel green(image->green_mask);
    const Channel blue(image->blue_mask);
    std::size_t next = 0;
    // Xvfb's 24-bit screen comes as 32-bit little-endian pixels, read here directly: through
    // XGetPixel, turning a 1920x1080 screen into colours took twice as long as reading it.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int row = 0; row < area.Height; ++row) {
        // Rows are found by the image's own stride, since they may be padded beyond the pixels'
        // width.
        const auto* line = reinterpret_cast<const unsigned char*>(image->data) +
                           static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
        for (int column = 0; column < area.Width; ++column) {
            unsigned long pixel = 0;
            if (direct) {
                const unsigned char* p = line + static_cast<std::ptrdiff_t>(column) * 4;
                // The top byte is widened before its shift; as an int it could reach the sign bit
                // and spread into the higher bits of the result.
                pixel = p[0] | p[1] << 8 | p[2] << 16 | static_cast<unsigned long>(p[3]) << 24;
            } else {
                pixel = XGetPixel(image, column, row);
            }
            pixels[next++] = {red(pixel), green(pixel), blue(pixel)};
        }
    }
    // Frees the image with its data, which is no longer needed as the colours have been copied.
    XDestroyImage(image);
    return Image(area, std::move(pixels));
}

Image GrabScreen(XConnection& x) {
    return Grab(x, {0, 0, x.ScreenWidth(), x.ScreenHeight()});
}

Rgb PixelAt(XConnection& x, int screenX, int screenY) {
    return Grab(x, {screenX, screenY, 1, 1}).At(screenX, screenY);
}

::testing::AssertionResult WaitForPixels(XConnection& x, const std::vector<ExpectedPixel>& pixels,
                                         const Deadline& deadline) {
    // An empty list has no bounds, and a test that checks nothing should not pass.
    if (pixels.empty()) {
        return ::testing::AssertionFailure() << "WaitForPixels: no pixel to wait for";
    }
    // One grab covers all the pixels, so they are judged at the same moment.
    const Rect area = Bounds(pixels);
    std::vector<std::string> wrong;
    PollUntil(
        [&] {
            const Image image = Grab(x, area);
            // Starts afresh at each try, so a failure lists only what the last grab showed.
            wrong.clear();
            for (const auto& p : pixels) {
                const Rgb seen = image.At(p.X, p.Y);
                if (seen != p.Colour) {
                    std::ostringstream line;
                    line << "(" << p.X << ", " << p.Y << ") is " << seen << ", want " << p.Colour;
                    wrong.push_back(line.str());
                }
            }
            return wrong.empty();
        },
        deadline);
    if (wrong.empty()) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure();
    failure << wrong.size() << " of " << pixels.size() << " pixels differ at the deadline:";
    for (const auto& line : wrong) {
        failure << "\n  " << line;
    }
    return failure;
}

::testing::AssertionResult WaitForPixel(XConnection& x, int screenX, int screenY, Rgb colour,
                                        const Deadline& deadline) {
    return WaitForPixels(x, {{screenX, screenY, colour}}, deadline);
}

// Writes a binary PPM: a text header, then three bytes per pixel, row by row from the top.
void SavePpm(const Image& image, const std::string& path) {
    const Rect& a = image.Area();
    std::ofstream out(path, std::ios::binary);
    out << "P6 " << a.Width << " " << a.Height << " 255\n";
    // Walks the area in screen coordinates, as At expects them.
    for (int y = a.Y; y < a.Bottom(); ++y)
        for (int x = a.X; x < a.Right(); ++x) {
            const Rgb c = image.At(x, y);
            out.put(static_cast<char>(c.R)).put(static_cast<char>(c.G)).put(static_cast<char>(c.B));
        }
}

} // namespace e2e
