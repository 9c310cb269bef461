// The window messages that a form's replaceable handler (TForm::WindowProc) sees, by the
// platform's own numbers, so that the program's own hook reads the same on every backend. The
// form builds them from what its backend reports through IFormHost; nothing else uses them.
#pragma once

#include <cstdint>

namespace ui {

struct TMessage {
    unsigned Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

constexpr unsigned WM_MOVE = 0x0003; // LParam: the client area's screen origin
constexpr unsigned WM_SIZE = 0x0005; // LParam: the client area's width and height
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUERYENDSESSION = 0x0011; // Result: nonzero lets the session end
constexpr unsigned WM_SETTINGCHANGE = 0x001A;   // WParam: what changed
constexpr unsigned WM_DPICHANGED = 0x02E0; // WParam: the resolution; LParam: a suggested TRect*

// The WParam of WM_SIZE for a window that is neither minimised nor maximised.
constexpr std::uintptr_t SIZE_RESTORED = 0;
// The WParam of WM_SETTINGCHANGE when the work area changed.
constexpr std::uintptr_t SPI_SETWORKAREA = 0x002F;

// Two 16-bit values in one WParam, the low one first.
constexpr std::uintptr_t MakeWParam(int low, int high) {
    return static_cast<std::uintptr_t>(static_cast<std::uint16_t>(low)) |
           static_cast<std::uintptr_t>(static_cast<std::uint16_t>(high)) << 16;
}

// Two signed 16-bit values in one LParam, the low one first, as the platform packs a point.
constexpr std::intptr_t MakeLParam(int low, int high) {
    return static_cast<std::intptr_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
                                      static_cast<std::uint32_t>(static_cast<std::uint16_t>(high))
                                          << 16);
}

} // namespace ui
