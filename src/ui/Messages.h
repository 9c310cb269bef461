// The window messages that the forms and their hooks see, by the platform's own numbers, so
// that a replaced window-message handler reads the same on every backend.
#pragma once

#include <cstdint>

namespace ui {

struct TMessage {
    unsigned Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

constexpr unsigned WM_MOVE = 0x0003;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUERYENDSESSION = 0x0011;
constexpr unsigned WM_ENDSESSION = 0x0016;
constexpr unsigned WM_SETTINGCHANGE = 0x001A;

// The wParam of WM_SETTINGCHANGE when the work area changed.
constexpr std::uintptr_t SPI_SETWORKAREA = 0x002F;

} // namespace ui
