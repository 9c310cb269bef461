// How the tests print the toolkit's values in a failure message, found by the test framework
// next to the types themselves.
#pragma once

#include "ui/Types.h"

#include <ostream>

namespace ui {

inline std::ostream& operator<<(std::ostream& out, const TPoint& p) {
    return out << "(" << p.X << ", " << p.Y << ")";
}

inline std::ostream& operator<<(std::ostream& out, const TRect& r) {
    return out << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

} // namespace ui
