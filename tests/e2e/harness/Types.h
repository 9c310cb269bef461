// The values that the harness's X, pixel and inspector views share: screen rectangles and
// colours, printable so that a failed check shows them plainly; and screen points, where the
// tests put the pointer.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace e2e {

// Something the harness needs did not work (Xvfb did not start, the exe is missing, Wine did
// not answer). Thrown, it fails the test with its message.
class HarnessError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A point in screen pixels: x, then y.
using Point = std::pair<int, int>;

// A rectangle in screen pixels: its top-left corner and its size.
struct Rect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return X + Width; }
    int Bottom() const { return Y + Height; }
    bool Contains(int x, int y) const { return x >= X && x < Right() && y >= Y && y < Bottom(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    static constexpr Rgb FromHex(std::uint32_t rrggbb) {
        return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
                static_cast<std::uint8_t>(rrggbb)};
    }
    constexpr std::uint32_t Hex() const {
        return std::uint32_t{R} << 16 | std::uint32_t{G} << 8 | B;
    }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::string ToString(const Rgb& colour);
std::ostream& operator<<(std::ostream& out, const Rgb& colour);

} // namespace e2e
