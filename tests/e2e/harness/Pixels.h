// What the screen shows, read from the root window with XGetImage (Xvfb composes every window
// into it, so this is what a person would see), and waits for pixels to show a colour.
#pragma once

#include "Wait.h"
#include "XConnection.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace e2e {

// A rectangle of the screen read at one moment.
class Image {
  public:
    Image(Rect area, std::vector<Rgb> pixels) : FArea(area), FPixels(std::move(pixels)) {}
    const Rect& Area() const { return FArea; }
    // Screen coordinates, inside Area().
    Rgb At(int x, int y) const;
    friend bool operator==(const Image&, const Image&) = default;

  private:
    Rect FArea;
    std::vector<Rgb> FPixels;
};

Image Grab(XConnection& x, const Rect& area);
Image GrabScreen(XConnection& x);
Rgb PixelAt(XConnection& x, int screenX, int screenY);
// Writes the image as a binary PPM (P6), for a person to look at after a failure.
void SavePpm(const Image& image, const std::string& path);

struct ExpectedPixel {
    int X = 0;
    int Y = 0;
    Rgb Colour;
};

// Succeeds once the screen shows every pixel as expected (all in one reading); else fails at
// the deadline naming the pixels that differ in the last reading.
::testing::AssertionResult WaitForPixels(XConnection& x, const std::vector<ExpectedPixel>& pixels,
                                         const Deadline& deadline = Deadline());
::testing::AssertionResult WaitForPixel(XConnection& x, int screenX, int screenY, Rgb colour,
                                        const Deadline& deadline = Deadline());

} // namespace e2e
