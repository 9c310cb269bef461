/*
 * Prints rectangles as "(10, 20) 300x40" and colours as "#0A0B0C".
 */
#include "Types.h"

#include <cstdio>

namespace e2e {

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "(" << rect.X << ", " << rect.Y << ") " << rect.Width << "x" << rect.Height;
}

std::string ToString(const Rgb& colour) {
    // Holds "#", six hex digits and the closing null.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour.Hex());
    return text;
}

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
    return out << ToString(colour);
}

} // namespace e2e
