#include "HeadlessWindow.h"

#include "HeadlessPlatform.h"
#include "ui/Bitmap.h"
#include "ui/SysUtils.h"

namespace ui::headless {

HeadlessWindow::HeadlessWindow(HeadlessPlatform& platform, IFormHost& host,
                               const FormWindowParams& params)
    : FPlatform(platform), FHost(host), FParams(params), FBounds(params.Bounds) {
    FPlatform.Raise(*this);
}

HeadlessWindow::~HeadlessWindow() {
    FPlatform.Forget(*this);
}

// A tool window: a 3-pixel frame and a caption of 19 pixels, at 96 pixels per inch; both scale
// with the display's resolution, as Windows' per-monitor metrics do.
TRect HeadlessWindow::FrameWidths() const {
    if (!FParams.ToolWindow)
        return {};
    const int dpi = FPlatform.PixelsPerInch();
    const int frame = MulDiv(3, dpi, 96);
    return {frame, frame + MulDiv(19, dpi, 96), frame, frame};
}

TRect HeadlessWindow::ClientRect() const {
    const TRect f = FrameWidths();
    return {FBounds.Left + f.Left, FBounds.Top + f.Top, FBounds.Right - f.Right,
            FBounds.Bottom - f.Bottom};
}

void HeadlessWindow::SetBounds(const TRect& outer) {
    const TRect old = FBounds;
    FBounds = outer;
    if (old.Left != outer.Left || old.Top != outer.Top)
        FHost.HostMoved();
    if (old.Width() != outer.Width() || old.Height() != outer.Height())
        FHost.HostResized();
}

void HeadlessWindow::SetClientSize(int width, int height) {
    const TRect f = FrameWidths();
    SetBounds(TRect::FromSize(FBounds.Left, FBounds.Top, width + f.Left + f.Right,
                              height + f.Top + f.Bottom));
}

// A window that changes its band goes to the front of the new one, as SetWindowPos puts it.
void HeadlessWindow::SetStayOnTop(bool on) {
    if (FParams.StayOnTop == on)
        return;
    FParams.StayOnTop = on;
    FPlatform.Raise(*this);
}

bool HeadlessWindow::SetColorKey(TColor key) {
    if (!FPlatform.LayeredWindows())
        return false;
    FKey = key;
    return true;
}

// A window that appears is all invalid, so its first paint follows, as on Windows.
void HeadlessWindow::Show(bool activate) {
    if (!FVisible) {
        FVisible = true;
        Invalidate({0, 0, ClientRect().Width(), ClientRect().Height()});
    }
    if (activate)
        FPlatform.Activate(*this);
}

void HeadlessWindow::BringToFront() {
    FPlatform.Raise(*this);
}

void HeadlessWindow::Invalidate(const TRect& client) {
    const TRect c = ClientRect();
    const TRect r = client.Intersect({0, 0, c.Width(), c.Height()});
    if (!r.IsEmpty())
        FInvalid.push_back(r);
}

void HeadlessWindow::Update() {
    if (FInvalid.empty())
        return;
    TRect all;
    for (const TRect& r : FInvalid)
        all = all.Union(r);
    FHost.HostPaint(all);
    // A late invalidation from inside the paint is copied too: the frame is already up to date.
    for (const TRect& r : FInvalid)
        FPresentedPixels += 1LL * r.Width() * r.Height();
    ++FPresents;
    FInvalid.clear();
}

void HeadlessWindow::RequestClose() {
    FHost.HostCloseRequested();
    FPlatform.DeliverPaints();
}

bool HeadlessWindow::QueryEndSession() {
    const bool mayEnd = FHost.HostQueryEndSession();
    FPlatform.DeliverPaints();
    return mayEnd;
}

void HeadlessWindow::SetCapture() {
    FPlatform.Mouse().CaptureFor(*this);
}

void HeadlessWindow::ReleaseCapture() {
    FPlatform.Mouse().ReleaseCaptureOf(*this);
}

std::optional<TColor> HeadlessWindow::PixelAt(TPoint screen) const {
    const TRect c = ClientRect();
    const TBitmap& frame = FHost.HostSurface();
    const TPoint p{screen.X - c.Left, screen.Y - c.Top};
    if (p.X < 0 || p.Y < 0 || p.X >= frame.Width() || p.Y >= frame.Height())
        return std::nullopt;
    return frame.Pixel(p.X, p.Y);
}

// Key pixels are neither shown nor hit.
bool HeadlessWindow::Hit(TPoint screen) const {
    return FVisible && FBounds.Contains(screen) && !(FKey && PixelAt(screen) == FKey);
}

} // namespace ui::headless
