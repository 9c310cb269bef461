/*
 * Wraps a GTK top-level window, with a drawing canvas inside a fixed container, as the peer of a
 * toolkit form. GTK signals land in small lambdas that hand them to member functions, which
 * convert them and pass them to the host; calls from the toolkit go the other way, into GTK. The
 * toolkit side counts in device pixels and GTK in logical units, so sizes and places are
 * multiplied or divided by Scale() at the border. FOuter and FClientSize hold the geometry last
 * known on either side, and both the setters and Configured() compare against them to decide
 * whether the host must be told.
 */
#include "PaletteWindow.h"

#include "CheckButton.h"
#include "GtkPlatform.h"
#include "ui/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace ui::gtk {

namespace {

// GDK numbers the buttons 1 left, 2 middle, 3 right. Any other number would come out as left, so
// Button() turns away those above 3 first.
TMouseButton ButtonOf(guint button) {
    return button == 3 ? mbRight : button == 2 ? mbMiddle : mbLeft;
}

TShiftState ButtonFlag(guint button) {
    return button == 1 ? ssLeft : button == 3 ? ssRight : ssMiddle;
}

// Translates GDK's modifier mask bit by bit. In a button event the mask describes the moment
// before the event, which is why Button() corrects the result for the button concerned.
TShiftState ShiftOf(guint state) {
    TShiftState shift = 0;
    if (state & GDK_SHIFT_MASK)
        shift |= ssShift;
    if (state & GDK_CONTROL_MASK)
        shift |= ssCtrl;
    if (state & GDK_MOD1_MASK)
        shift |= ssAlt;
    if (state & GDK_BUTTON1_MASK)
        shift |= ssLeft;
    if (state & GDK_BUTTON2_MASK)
        shift |= ssMiddle;
    if (state & GDK_BUTTON3_MASK)
        shift |= ssRight;
    return shift;
}

} // namespace

PaletteWindow::PaletteWindow(GtkPlatform& platform, IFormHost& host, const FormWindowParams& params)
    : FPlatform(platform), FHost(host), FWindow(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      FFixed(gtk_fixed_new()), FCanvas(gtk_drawing_area_new()),
      FOuter(params.Bounds), FClientSize{params.Bounds.Width(), params.Bounds.Height()} {
    GtkWindow* window = GTK_WINDOW(FWindow);
    gtk_window_set_title(window, params.Caption.c_str());
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
    // The user cannot size the window; GTK then takes its size from what its content requests, so
    // the canvas's size request is what sets it.
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_keep_above(window, params.StayOnTop);
    gtk_container_add(GTK_CONTAINER(FWindow), FFixed);
    gtk_fixed_put(GTK_FIXED(FFixed), FCanvas, 0, 0);
    // A drawing area does not select pointer events by itself; without this mask the button,
    // motion and leave handlers below would hear nothing.
    gtk_widget_add_events(FCanvas, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                       GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK);
    // The unary plus turns the captureless lambda into a plain function pointer, which G_CALLBACK
    // can cast; the object itself travels as the user data.
    g_signal_connect(FCanvas, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer self) {
                         auto* w = static_cast<PaletteWindow*>(self);
                         w->FPlatform.Up([&] { w->Draw(cr); });
                         return TRUE;
                     }),
                     this);
    // One handler serves both press and release; Button() tells them apart by the event's type.
    const auto button = +[](GtkWidget*, GdkEventButton* event, gpointer self) {
        auto* w = static_cast<PaletteWindow*>(self);
        w->FPlatform.Up([&] { w->Button(*event); });
        return TRUE;
    };
    g_signal_connect(FCanvas, "button-press-event", G_CALLBACK(button), this);
    g_signal_connect(FCanvas, "button-release-event", G_CALLBACK(button), this);
    g_signal_connect(FCanvas, "motion-notify-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventMotion* event, gpointer self) {
                         auto* w = static_cast<PaletteWindow*>(self);
                         w->FPlatform.Up([&] { w->Motion(*event); });
                         return TRUE;
                     }),
                     this);
    g_signal_connect(FCanvas, "leave-notify-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventCrossing* event, gpointer self) {
                         auto* w = static_cast<PaletteWindow*>(self);
                         w->FPlatform.Up([&] { w->Left(*event); });
                         return FALSE;
                     }),
                     this);
    // CaptureTaken() goes through FPlatform.Up itself, and only when there is a capture to lose,
    // so neither this handler nor the next wraps the call.
    g_signal_connect(FCanvas, "grab-broken-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) {
                         static_cast<PaletteWindow*>(self)->CaptureTaken();
                         return FALSE;
                     }),
                     this);
    // A modal dialog that opens while a button is held (a close request's question) takes the
    // toolkit's grab: the canvas hears no more of the press, as a Windows form loses the capture
    // to a dialog.
    g_signal_connect(FCanvas, "grab-notify",
                     G_CALLBACK(+[](GtkWidget*, gboolean stillGrabbed, gpointer self) {
                         // The argument is FALSE when another widget's grab begins to shadow the
                         // canvas and TRUE when that grab ends; only the first costs the capture.
                         if (!stillGrabbed)
                             static_cast<PaletteWindow*>(self)->CaptureTaken();
                     }),
                     this);
    g_signal_connect(FWindow, "configure-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventConfigure*, gpointer self) {
                         auto* w = static_cast<PaletteWindow*>(self);
                         w->FPlatform.Up([&] { w->Configured(); });
                         return FALSE;
                     }),
                     this);
    // Returning TRUE keeps GTK from destroying the window, its default answer to a close request.
    // The host is only asked.
    g_signal_connect(FWindow, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) {
                         auto* w = static_cast<PaletteWindow*>(self);
                         w->FPlatform.Up([&] { w->FHost.HostCloseRequested(); });
                         return TRUE;
                     }),
                     this);
    // Realizing creates the GDK window now, so XId() has an id before the first Show().
    gtk_widget_realize(FWindow);
    // The window is not visible yet, so Frame() gives zeros and the outer size equals the client
    // size: FOuter keeps its size and the host hears of no resize during construction.
    SetClientSize(FClientSize.X, FClientSize.Y);
    MoveTo({FOuter.Left, FOuter.Top});
    FPlatform.Register(*this);
}

PaletteWindow::~PaletteWindow() {
    FPlatform.Forget(*this);
    // The handlers hold a bare pointer to this object, and destroying a widget can emit signals,
    // so they are cut off before the window goes. The fixed container and canvas are destroyed
    // with it.
    g_signal_handlers_disconnect_by_data(FCanvas, this);
    g_signal_handlers_disconnect_by_data(FWindow, this);
    gtk_widget_destroy(FWindow);
}

int PaletteWindow::Scale() const {
    return gtk_widget_get_scale_factor(FWindow);
}

::Window PaletteWindow::XId() const {
    GdkWindow* window = gtk_widget_get_window(FWindow);
    return window != nullptr ? GDK_WINDOW_XID(window) : 0;
}

// Before the window manager has framed the window, the frame it will get is not known: none.
TRect PaletteWindow::Frame() const {
    // The result is four border widths, not a rectangle in space. At scale 2, with extents at
    // (100, 100) sized 210 x 236 and a client of 200 x 200 at (105, 130), left is 2 * 5 = 10, top
    // 2 * 30 = 60, right 2 * 5 = 10 and bottom 2 * 6 = 12.
    GdkWindow* window = gtk_widget_get_window(FWindow);
    if (window == nullptr || !gdk_window_is_visible(window))
        return {};
    GdkRectangle extents{};
    gdk_window_get_frame_extents(window, &extents);
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    const int s = Scale();
    const int width = gdk_window_get_width(window), height = gdk_window_get_height(window);
    return {s * (x - extents.x), s * (y - extents.y), s * (extents.x + extents.width - x - width),
            s * (extents.y + extents.height - y - height)};
}

TRect PaletteWindow::ClientRect() const {
    const TRect f = Frame();
    return TRect::FromSize(FOuter.Left + f.Left, FOuter.Top + f.Top, FClientSize.X, FClientSize.Y);
}

// The list only points at the boxes and does not own them, so a box has to be taken out with
// Remove() before it dies.
void PaletteWindow::Add(CheckButton& box) {
    FBoxes.push_back(&box);
    SetFocusOrder();
}

void PaletteWindow::Remove(CheckButton& box) {
    FBoxes.erase(std::remove(FBoxes.begin(), FBoxes.end(), &box), FBoxes.end());
    SetFocusOrder();
}

// GTK would go by the boxes' places; the program gives an order of its own.
void PaletteWindow::SetFocusOrder() {
    std::vector<CheckButton*> order = FBoxes;
    // Stable, so boxes of equal tab order keep the order in which they were added: A, B, C with
    // orders 2, 1, 1 become B, C, A. The sort works on a copy, which leaves FBoxes in that order
    // of adding.
    std::stable_sort(order.begin(), order.end(), [](const CheckButton* a, const CheckButton* b) {
        return a->TabOrder() < b->TabOrder();
    });
    // GTK copies the chain, so the list's nodes are freed here; the widgets in it are untouched.
    // The macros silence the warning for a call that GTK 3 marks as deprecated.
    GList* chain = nullptr;
    for (const CheckButton* box : order)
        chain = g_list_append(chain, box->Widget());
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(FFixed), chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(chain);
}

void PaletteWindow::SetCaption(const std::string& caption) {
    gtk_window_set_title(GTK_WINDOW(FWindow), caption.c_str());
}

// GTK places a window's frame, not its client, at the point it is given (north-west gravity).
void PaletteWindow::MoveTo(TPoint outerCorner) {
    const TPoint root = FPlatform.ToRoot(outerCorner);
    // Whole-number division: at scale 2 a root x of 301 becomes 150, which is device pixel 300.
    const int s = Scale();
    gtk_window_move(GTK_WINDOW(FWindow), root.X / s, root.Y / s);
}

void PaletteWindow::OriginMoved() {
    MoveTo({FOuter.Left, FOuter.Top});
}

void PaletteWindow::SetBounds(const TRect& outer) {
    const TRect old = FOuter;
    const TRect f = Frame();
    // Stored before GTK acts: if the window manager grants the request as made, the configure
    // event that follows matches FOuter, and Configured() does not report the same change again.
    FOuter = outer;
    MoveTo({outer.Left, outer.Top});
    if (old.Width() != outer.Width() || old.Height() != outer.Height()) {
        // The caller gives the outer size, so the borders come off: 210 wide with borders of 5 and
        // 5 leaves a client of 200.
        FClientSize = {outer.Width() - f.Left - f.Right, outer.Height() - f.Top - f.Bottom};
        const int s = Scale();
        gtk_widget_set_size_request(FCanvas, FClientSize.X / s, FClientSize.Y / s);
        gtk_window_resize(GTK_WINDOW(FWindow), FClientSize.X / s, FClientSize.Y / s);
    }
    if (old.Left != outer.Left || old.Top != outer.Top)
        FHost.HostMoved();
    if (old.Width() != outer.Width() || old.Height() != outer.Height())
        FHost.HostResized();
}

void PaletteWindow::SetClientSize(int width, int height) {
    const TRect f = Frame();
    const TRect old = FOuter;
    FClientSize = {width, height};
    // The outer corner stays and the frame is added around the new client size. While the frame is
    // still unknown, outer and client are equal; Configured() corrects that once the window is
    // framed.
    FOuter = TRect::FromSize(FOuter.Left, FOuter.Top, width + f.Left + f.Right,
                             height + f.Top + f.Bottom);
    const int s = Scale();
    gtk_widget_set_size_request(FCanvas, width / s, height / s);
    gtk_window_resize(GTK_WINDOW(FWindow), width / s, height / s);
    if (old.Width() != FOuter.Width() || old.Height() != FOuter.Height())
        FHost.HostResized();
}

// What the desktop did with the window: moved it (a caption drag, or its own placement), framed
// it, or sized it. Reported only where it differs from what the toolkit last heard.
void PaletteWindow::Configured() {
    GdkWindow* window = gtk_widget_get_window(FWindow);
    if (window == nullptr || !gdk_window_is_visible(window))
        return;
    GdkRectangle extents{};
    gdk_window_get_frame_extents(window, &extents);
    const int s = Scale();
    const TPoint corner = FPlatform.FromRoot({s * extents.x, s * extents.y});
    const TRect outer = TRect::FromSize(corner.X, corner.Y, s * extents.width, s * extents.height);
    const TPoint client{s * gdk_window_get_width(window), s * gdk_window_get_height(window)};
    const TRect old = FOuter;
    // Both fields are set before the host is called, so a host that asks for the bounds from its
    // handler gets the new ones. The first framing alone counts as a resize: a client that stays
    // 200 x 200 may go from an outer 200 x 200 to 210 x 236.
    FOuter = outer;
    FClientSize = client;
    if (old.Left != outer.Left || old.Top != outer.Top)
        FHost.HostMoved();
    if (old.Width() != outer.Width() || old.Height() != outer.Height())
        FHost.HostResized();
}

void PaletteWindow::SetStayOnTop(bool on) {
    gtk_window_set_keep_above(GTK_WINDOW(FWindow), on);
}

// GTK gives a window that it shows the first focusable control; a form on Windows shows with no
// control focused, so that its first Tab goes to the first control of the tab order.
void PaletteWindow::Show(bool activate) {
    gtk_widget_show_all(FWindow);
    gtk_window_set_focus(GTK_WINDOW(FWindow), nullptr);
    // Presenting raises the window and asks for the focus; without it the window is merely shown.
    if (activate)
        gtk_window_present(GTK_WINDOW(FWindow));
    FVisible = true;
}

void PaletteWindow::Hide() {
    gtk_widget_hide(FWindow);
    FVisible = false;
}

void PaletteWindow::BringToFront() {
    if (GdkWindow* window = gtk_widget_get_window(FWindow))
        gdk_window_raise(window);
}

void PaletteWindow::Invalidate(const TRect& client) {
    // The area is rounded outwards, so no invalid pixel is missed. At scale 2, 3 to 7 becomes left
    // 3 / 2 = 1 and right (7 + 1) / 2 = 4, a width of 3 units that covers device pixels 2 to 8.
    const int s = Scale();
    const int left = client.Left / s, top = client.Top / s;
    gtk_widget_queue_draw_area(FCanvas, left, top, (client.Right + s - 1) / s - left,
                               (client.Bottom + s - 1) / s - top);
}

// The frame's pixels are cairo's RGB24 as they are; at a window scale they are device pixels.
void PaletteWindow::Draw(cairo_t* cr) {
    const int s = Scale();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // The clip is in logical units and may be fractional, so it too grows outwards: at scale 2,
    // 1.5 to 10.25 becomes 3 to 21. The host must paint before its surface is wrapped and drawn
    // below.
    FHost.HostPaint({static_cast<int>(std::floor(x1 * s)), static_cast<int>(std::floor(y1 * s)),
                     static_cast<int>(std::ceil(x2 * s)), static_cast<int>(std::ceil(y2 * s))});
    const TBitmap& frame = FHost.HostSurface();
    // Cairo wraps the frame's memory without copying it, so the pixels must stay in place until
    // the paint is done. Four bytes a pixel with no padding is the row stride.
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(frame.Data())),
        CAIRO_FORMAT_RGB24, frame.Width(), frame.Height(), frame.Width() * 4);
    // Cancels the scale that GTK has already put on the context, so that one frame pixel falls on
    // one device pixel instead of being enlarged.
    cairo_surface_set_device_scale(source, s, s);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(source);
}

// GTK reports a double click's second press twice, as a press and as a double press: the press
// is the one the toolkit hears.
void PaletteWindow::Button(const GdkEventButton& event) {
    if (!FEnabled || event.button > 3 ||
        (event.type != GDK_BUTTON_PRESS && event.type != GDK_BUTTON_RELEASE))
        return;
    const int s = Scale();
    const bool down = event.type == GDK_BUTTON_PRESS;
    // The state predates the event: a press of the left button does not show it held, a release
    // still does. The flag is therefore added on a press and removed on a release.
    TShiftState shift = ShiftOf(event.state);
    if (down)
        shift |= ButtonFlag(event.button);
    else
        shift &= ~ButtonFlag(event.button);
    // Scaled before the fraction is cut: 10.5 at scale 2 gives pixel 21, where cutting first would
    // give 20.
    FHost.HostMouse(down ? MouseAction::Down : MouseAction::Up, ButtonOf(event.button), shift,
                    {static_cast<int>(event.x * s), static_cast<int>(event.y * s)});
}

void PaletteWindow::Motion(const GdkEventMotion& event) {
    const int s = Scale();
    const TPoint client{static_cast<int>(event.x * s), static_cast<int>(event.y * s)};
    // The cursor follows the pointer even while the form is disabled; only the mouse message below
    // depends on FEnabled. FHandCursor remembers what is set, so GDK is called on a change and not
    // at every motion.
    const bool hand = FHost.HostCursorAt(client) == crHandPoint;
    if (hand != FHandCursor) {
        FHandCursor = hand;
        GdkWindow* window = gtk_widget_get_window(FCanvas);
        GdkCursor* cursor =
            hand ? gdk_cursor_new_from_name(gdk_window_get_display(window), "pointer") : nullptr;
        // A null cursor makes the canvas use its parent window's again. GDK keeps a reference of
        // its own to a cursor it is given, so the one made here is released.
        gdk_window_set_cursor(window, cursor);
        if (cursor != nullptr)
            g_object_unref(cursor);
    }
    // A move has no button of its own, so mbLeft merely fills the argument; the buttons held are
    // in the shift state.
    if (FEnabled)
        FHost.HostMouse(MouseAction::Move, mbLeft, ShiftOf(event.state), client);
}

void PaletteWindow::CaptureTaken() {
    if (!FCaptured)
        return;
    // Cleared before the host is told, so that when one lost grab raises both signals, or the
    // host's handler sets off another, the loss is reported once.
    FCaptured = false;
    FPlatform.Up([&] { FHost.HostCaptureLost(); });
}

void PaletteWindow::Left(const GdkEventCrossing& event) {
    // Three departures do not count: into a child window of the canvas, a crossing that a starting
    // grab produced without the pointer moving, and any while the form holds the capture.
    if (event.detail == GDK_NOTIFY_INFERIOR || event.mode == GDK_CROSSING_GRAB || FCaptured)
        return;
    FHost.HostMouseLeave();
}

} // namespace ui::gtk
