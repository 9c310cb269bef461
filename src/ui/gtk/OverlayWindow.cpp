#include "OverlayWindow.h"

#include "GtkPlatform.h"
#include "ui/Bitmap.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cstdlib>
#include <glib.h>
#include <unistd.h>

namespace ui::gtk {

namespace {

TMouseButton ButtonOf(unsigned xButton) {
    return xButton == Button3 ? mbRight : xButton == Button2 ? mbMiddle : mbLeft;
}

TShiftState ButtonFlag(unsigned xButton) {
    return xButton == Button1 ? ssLeft : xButton == Button3 ? ssRight : ssMiddle;
}

// The keys and buttons held, as the toolkit names them.
TShiftState ShiftOf(unsigned state) {
    TShiftState shift = 0;
    if (state & ShiftMask)
        shift |= ssShift;
    if (state & ControlMask)
        shift |= ssCtrl;
    if (state & Mod1Mask)
        shift |= ssAlt;
    if (state & Button1Mask)
        shift |= ssLeft;
    if (state & Button2Mask)
        shift |= ssMiddle;
    if (state & Button3Mask)
        shift |= ssRight;
    return shift;
}

// What the overlay hears of its window.
constexpr long kEvents =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask;

} // namespace

OverlayWindow::OverlayWindow(GtkPlatform& platform, IFormHost& host, const FormWindowParams& params)
    : FPlatform(platform), FHost(host), FDisplay(platform.XDisplay()), FBounds(params.Bounds),
      FStayOnTop(params.StayOnTop) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    attributes.event_mask = kEvents;
    const TPoint at = FPlatform.ToRoot({FBounds.Left, FBounds.Top});
    FWindow = XCreateWindow(FDisplay, DefaultRootWindow(FDisplay), at.X, at.Y,
                            static_cast<unsigned>(std::max(FBounds.Width(), 1)),
                            static_cast<unsigned>(std::max(FBounds.Height(), 1)), 0, CopyFromParent,
                            InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);
    FGc = XCreateGC(FDisplay, FWindow, 0, nullptr);
    FPlatform.NameWindow(FWindow, params.Caption);
    FPlatform.Register(*this);
}

OverlayWindow::~OverlayWindow() {
    FPlatform.Forget(*this);
    if (FUpdateSource != 0)
        g_source_remove(FUpdateSource);
    XFreeGC(FDisplay, FGc);
    XDestroyWindow(FDisplay, FWindow);
    XFlush(FDisplay);
}

void OverlayWindow::SetCaption(const std::string& caption) {
    FPlatform.NameWindow(FWindow, caption);
}

void OverlayWindow::SetBounds(const TRect& outer) {
    const TRect old = FBounds;
    FBounds = outer;
    const TPoint at = FPlatform.ToRoot({outer.Left, outer.Top});
    XMoveResizeWindow(FDisplay, FWindow, at.X, at.Y,
                      static_cast<unsigned>(std::max(outer.Width(), 1)),
                      static_cast<unsigned>(std::max(outer.Height(), 1)));
    if (old.Left != outer.Left || old.Top != outer.Top)
        FHost.HostMoved();
    if (old.Width() != outer.Width() || old.Height() != outer.Height())
        FHost.HostResized();
}

void OverlayWindow::OriginMoved() {
    const TPoint at = FPlatform.ToRoot({FBounds.Left, FBounds.Top});
    XMoveWindow(FDisplay, FWindow, at.X, at.Y);
}

void OverlayWindow::SetClientSize(int width, int height) {
    SetBounds(TRect::FromSize(FBounds.Left, FBounds.Top, width, height));
}

// In the band, the window is put back on top whenever another one comes above it (the platform
// tells it so); out of it, it stays where it is, and a dialog opened now comes above it.
void OverlayWindow::SetStayOnTop(bool on) {
    FStayOnTop = on;
    if (on && FVisible)
        XRaiseWindow(FDisplay, FWindow);
}

// Nothing is shown or hit until the first present has drawn something that is not the key.
bool OverlayWindow::SetColorKey(TColor key) {
    FShape.emplace(ColorToPixel(key));
    XShapeCombineRectangles(FDisplay, FWindow, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, YXBanded);
    Invalidate({0, 0, FBounds.Width(), FBounds.Height()});
    return true;
}

void OverlayWindow::Show(bool activate) {
    if (activate)
        XMapRaised(FDisplay, FWindow);
    else
        XMapWindow(FDisplay, FWindow);
    FVisible = true;
    Invalidate({0, 0, FBounds.Width(), FBounds.Height()});
    XFlush(FDisplay);
}

void OverlayWindow::Hide() {
    FVisible = false;
    XUnmapWindow(FDisplay, FWindow);
    XFlush(FDisplay);
}

void OverlayWindow::BringToFront() {
    XRaiseWindow(FDisplay, FWindow);
    XFlush(FDisplay);
}

void OverlayWindow::ReleaseCapture() {
    if (!FCaptured)
        return;
    FCaptured = false;
    // The server keeps the pointer for the window while a button is down; a capture ended early
    // (by the toolkit's error guard) gives it back at once.
    XUngrabPointer(FDisplay, CurrentTime);
}

void OverlayWindow::Invalidate(const TRect& client) {
    const TRect r = client.Intersect({0, 0, FBounds.Width(), FBounds.Height()});
    if (r.IsEmpty())
        return;
    FInvalid.push_back(r);
    ScheduleUpdate();
}

// As a window system paints what is invalid once nothing else waits: at the next idle moment of
// the loop, unless Update() comes first.
void OverlayWindow::ScheduleUpdate() {
    if (FUpdateSource != 0)
        return;
    FUpdateSource = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer self) -> gboolean {
            auto* window = static_cast<OverlayWindow*>(self);
            window->FUpdateSource = 0;
            window->FPlatform.Up([&] { window->Update(); });
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void OverlayWindow::Update() {
    if (FUpdateSource != 0) {
        g_source_remove(FUpdateSource);
        FUpdateSource = 0;
    }
    if (FInvalid.empty() || !FVisible)
        return;
    TRect all;
    for (const TRect& r : FInvalid)
        all = all.Union(r);
    FHost.HostPaint(all);
    Present();
}

// The frame's rectangles go out as they are: the surface's rows are the image's.
void OverlayWindow::Present() {
    const TBitmap& frame = FHost.HostSurface();
    XImage* image =
        XCreateImage(FDisplay, DefaultVisual(FDisplay, DefaultScreen(FDisplay)), 24, ZPixmap, 0,
                     reinterpret_cast<char*>(const_cast<std::uint32_t*>(frame.Data())),
                     static_cast<unsigned>(frame.Width()), static_cast<unsigned>(frame.Height()),
                     32, frame.Width() * 4);
    FPuts.clear();
    if (FShape)
        Reshape();
    else
        for (const TRect& invalid : FInvalid)
            FPuts.push_back(invalid.Intersect(frame.BoundsRect()));
    for (const TRect& r : FPuts) {
        if (!r.IsEmpty())
            XPutImage(FDisplay, FWindow, FGc, image, r.Left, r.Top, r.Left, r.Top,
                      static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    }
    image->data = nullptr;
    XDestroyImage(image);
    FInvalid.clear();
    XFlush(FDisplay);
}

// One request, only when the presented rectangles changed the shape: the bounding shape, which
// also bounds where the window takes input (the input shape, left whole, is cut to it). What is
// to be put of each rectangle is only where it holds pixels other than the key: the old place of
// a moved line sends nothing. What a grown shape exposes lies within what the puts that follow
// paint, so the reshape runs with exposures unselected: they would wake the loop once more at
// every tick of a moving pointer, for nothing. The server is held meanwhile, so that no other
// program's request falls in between, whose exposure of the window would be lost.
void OverlayWindow::Reshape() {
    const TBitmap& frame = FHost.HostSurface();
    for (const TRect& r : FInvalid)
        FPuts.push_back(FShape->Update(frame, r));
    if (!FShape->Changed())
        return;
    const std::vector<ShapeRect>& bands = FShape->Bands();
    auto* rects = reinterpret_cast<XRectangle*>(const_cast<ShapeRect*>(bands.data()));
    const int count = static_cast<int>(bands.size());
    XGrabServer(FDisplay);
    XSelectInput(FDisplay, FWindow, kEvents & ~ExposureMask);
    XShapeCombineRectangles(FDisplay, FWindow, ShapeBounding, 0, 0, rects, count, ShapeSet,
                            YXBanded);
    XSelectInput(FDisplay, FWindow, kEvents);
    XUngrabServer(FDisplay);
}

void OverlayWindow::HandleEvent(const XEvent& event) {
    switch (event.type) {
    case Expose:
        Invalidate(TRect::FromSize(event.xexpose.x, event.xexpose.y, event.xexpose.width,
                                   event.xexpose.height));
        break;
    case ButtonPress:
        Mouse(MouseAction::Down, event.xbutton.button, event.xbutton.state, event.xbutton.time,
              event.xbutton.x, event.xbutton.y);
        break;
    case ButtonRelease:
        Mouse(MouseAction::Up, event.xbutton.button, event.xbutton.state, event.xbutton.time,
              event.xbutton.x, event.xbutton.y);
        break;
    case MotionNotify:
        Mouse(MouseAction::Move, 0, event.xmotion.state, event.xmotion.time, event.xmotion.x,
              event.xmotion.y);
        break;
    case LeaveNotify:
        Crossed(event.xcrossing);
        break;
    default:
        break;
    }
}

// A press carries the button just pressed among those held, a release no longer the one
// released, as Windows reports them; the wheel's buttons are no presses.
void OverlayWindow::Mouse(MouseAction action, unsigned xButton, unsigned state, Time time, int x,
                          int y) {
    if (action != MouseAction::Move && xButton > Button3)
        return;
    const TPoint client{x, y};
    if (action == MouseAction::Move) {
        const bool hand = FHost.HostCursorAt(client) == crHandPoint;
        if (hand != FHandCursor) {
            FHandCursor = hand;
            if (hand)
                XDefineCursor(FDisplay, FWindow, FPlatform.HandCursor());
            else
                XUndefineCursor(FDisplay, FWindow);
        }
    }
    if (!FEnabled)
        return;
    TShiftState shift = ShiftOf(state);
    if (action == MouseAction::Down) {
        shift |= ButtonFlag(xButton);
        const GtkPlatform::DoubleClick rule = FPlatform.DoubleClickRule();
        if (xButton == FLastButton && time - FLastPressTime <= rule.Time &&
            std::abs(x - FLastPressAt.X) <= rule.Distance &&
            std::abs(y - FLastPressAt.Y) <= rule.Distance) {
            shift |= ssDouble;
            FLastButton = 0;
        } else {
            FLastButton = xButton;
            FLastPressTime = time;
            FLastPressAt = client;
        }
    } else if (action == MouseAction::Up) {
        shift &= ~ButtonFlag(xButton);
    }
    FHost.HostMouse(action, ButtonOf(xButton), shift, client);
}

// The pointer left: for another window, or for the key's pixels, which are not the window's. A
// grab that another program takes away from a held capture is the capture's loss.
void OverlayWindow::Crossed(const XCrossingEvent& event) {
    if (event.detail == NotifyInferior)
        return;
    if (event.mode == NotifyGrab) {
        if (FCaptured) {
            FCaptured = false;
            FHost.HostCaptureLost();
        }
        return;
    }
    if (!FCaptured)
        FHost.HostMouseLeave();
}

} // namespace ui::gtk
