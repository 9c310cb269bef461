/*
 * Keeps one system timer in step with the interval, the enabled flag and the handler: a setter
 * stores its value, then UpdateTimer replaces the peer.
 */
#include "Timer.h"

#include "Application.h"
#include "Runtime.h"
#include "SysUtils.h"

namespace ui {

void TTimer::SetInterval(unsigned value) {
    if (FInterval == value)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
    if (FEnabled == value)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    FOnTimer = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // Dropped first, so a disabled or refused timer leaves no old peer behind.
    FPeer.reset();
    if (!FEnabled || FInterval == 0 || !FOnTimer)
        return;
    FPeer = Platform().CreateTimer(FInterval,
                                   [this] { Application->Guard([this] { FOnTimer(this); }); });
    if (!FPeer)
        throw EOutOfResources(kTimerRefused);
}

} // namespace ui
