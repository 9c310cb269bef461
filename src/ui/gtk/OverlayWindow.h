// A borderless form's window: a plain override-redirect X window on GDK's own connection, not a
// GTK widget (a GTK window double-buffers the dirty area's bounding box, full-screen when both
// cross-hair lines move, and clips its drawing to the shape it knows). Frames go out with
// XPutImage straight from the toolkit's surface, whose 0x00RRGGBB pixels are the TrueColor
// layout. With a colour key, the window's visible and input shapes are the frame's pixels that
// are not the key, kept by KeyShape from the presented rectangles alone: so the key means on X
// what it means on Windows, neither shown nor hit.
#pragma once

#include "KeyShape.h"
#include "ui/Platform.h"

#include <X11/Xlib.h>
#include <optional>
#include <vector>

namespace ui::gtk {

class GtkPlatform;

class OverlayWindow final : public IFormPeer {
  public:
    OverlayWindow(GtkPlatform& platform, IFormHost& host, const FormWindowParams& params);
    ~OverlayWindow() override;
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;

    Window XId() const { return FWindow; }
    bool Mapped() const { return FVisible; }
    bool StaysOnTop() const { return FStayOnTop; }
    // An event of this window, which the platform's filter took from GDK's queue.
    void HandleEvent(const XEvent& event);
    IFormHost& Host() const { return FHost; }
    // Where the toolkit's (0, 0) lies in root coordinates changed: the window keeps its place
    // relative to it.
    void OriginMoved();

    void SetCaption(const std::string& caption) override;
    void SetBounds(const TRect& outer) override;
    TRect Bounds() const override { return FBounds; }
    TRect ClientRect() const override { return FBounds; }
    void SetClientSize(int width, int height) override;
    void SetStayOnTop(bool on) override;
    void SetEnabled(bool enabled) override { FEnabled = enabled; }
    bool SetColorKey(TColor key) override;
    void Show(bool activate) override;
    void Hide() override;
    void BringToFront() override;
    void SetMaximized(bool) override {}
    void Invalidate(const TRect& client) override;
    void Update() override;
    void SetCapture() override { FCaptured = true; }
    void ReleaseCapture() override;

  private:
    void Mouse(MouseAction action, unsigned xButton, unsigned state, Time time, int x, int y);
    void Crossed(const XCrossingEvent& event);
    void ScheduleUpdate();
    void Present();
    void Reshape();

    GtkPlatform& FPlatform;
    IFormHost& FHost;
    Display* FDisplay;
    Window FWindow = 0;
    GC FGc = nullptr;
    TRect FBounds;
    bool FVisible = false;
    bool FStayOnTop = false;
    bool FEnabled = true;
    bool FCaptured = false;
    bool FHandCursor = false;
    // Made when the window gets its colour key.
    std::optional<KeyShape> FShape;
    std::vector<TRect> FInvalid;
    // What a present sends of each invalid rectangle.
    std::vector<TRect> FPuts;
    unsigned FUpdateSource = 0;
    // The last press, for telling a double click's second one.
    unsigned FLastButton = 0;
    Time FLastPressTime = 0;
    TPoint FLastPressAt;
};

} // namespace ui::gtk
