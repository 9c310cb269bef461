/*
 * Joins the toolkit to GTK 3 and to plain Xlib calls on GDK's one X connection. The constructor
 * hooks the X events, the session signals and the theme change; from then on the main loop drives
 * everything, and HandleEvent sees each X event before GDK does. Desktop changes go from there to
 * ScreenChanged or SettingsChanged, which refresh the stored monitor and resolution before they
 * tell the forms. FOverlays and FPalettes hold bare pointers, so a window must be taken out with
 * Forget before it dies. GTK must be initialised before Create is called.
 */
#include "GtkPlatform.h"

#include "CheckButton.h"
#include "Dialogs.h"
#include "ElfSection.h"
#include "OverlayWindow.h"
#include "PaletteWindow.h"
#include "VersionSection.h"
#include "ui/LeakReport.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

namespace ui::gtk {

namespace {

// The connection to the X server is gone: nothing can be shown any more, and nothing waits.
int ConnectionLost(Display*) {
    std::fputs("quorvel: lost the connection to the X server\n", stderr);
    // Leaves without running destructors or exit handlers: those would make X calls, such as
    // XFreeCursor, on a connection that is dead.
    _exit(1);
}

// A repeating timer on GTK's main loop. It ticks until the peer is destroyed; the destructor
// removes the source, so that Tick is not called with a dead pointer.
class TimerPeer : public ITimerPeer {
  public:
    TimerPeer(GtkPlatform& platform, unsigned intervalMs, std::function<void()> onTick)
        : FPlatform(platform), FOnTick(std::move(onTick)),
          FSource(g_timeout_add(intervalMs, &TimerPeer::Tick, this)) {}
    ~TimerPeer() override { g_source_remove(FSource); }

  private:
    static gboolean Tick(gpointer self) {
        auto* timer = static_cast<TimerPeer*>(self);
        // The loop runs uncounted, so the callback goes through Up to have the program's own
        // allocations counted.
        timer->FPlatform.Up([&] { timer->FOnTick(); });
        return G_SOURCE_CONTINUE;
    }

    GtkPlatform& FPlatform;
    std::function<void()> FOnTick;
    // Declared last, so the platform and the callback are in place before the source that uses
    // them is made.
    guint FSource;
};

TColor FromRgba(const GdkRGBA& c) {
    const auto channel = [](double v) {
        // Clamped first, as a value outside 0 to 1 would not fit the byte. Adding 0.5 rounds to
        // the nearest: 0.94 gives 239.7, then 240.2, stored as 240.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
    };
    return RGB(channel(c.red), channel(c.green), channel(c.blue));
}

} // namespace

std::unique_ptr<GtkPlatform> GtkPlatform::Create() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    // A plain new, because the constructor is private and std::make_unique could not reach it.
    return std::unique_ptr<GtkPlatform>(new GtkPlatform(gdk_x11_display_get_xdisplay(display)));
}

// FScreen is declared before FMonitor and FPixelsPerInch, whose initial values are read from it;
// the order of the members in the class must stay so.
GtkPlatform::GtkPlatform(Display* display)
    : FDisplay(display), FScreen(display), FMonitor(FScreen.PrimaryMonitor()),
      FPixelsPerInch(FScreen.PixelsPerInch()) {
    XSetIOErrorHandler(ConnectionLost);
    int error = 0;
    XShapeQueryExtension(FDisplay, &FShapeEvent, &error);
    // Without RandR the event base becomes -1. RRScreenChangeNotify is 0 and no X event has a
    // negative type, so the test in HandleEvent then matches nothing.
    if (XRRQueryExtension(FDisplay, &FRandrEvent, &error))
        XRRSelectInput(FDisplay, DefaultRootWindow(FDisplay), RRScreenChangeNotifyMask);
    else
        FRandrEvent = -1;
    // GDK listens on the root window too: its events are added to, not replaced.
    XWindowAttributes root{};
    XGetWindowAttributes(FDisplay, DefaultRootWindow(FDisplay), &root);
    // XSelectInput sets this client's whole mask for the window, hence the old mask in the OR.
    // PropertyChangeMask brings the work area and resource changes, SubstructureNotifyMask the
    // moves and appearances of top-level windows that HandleEvent looks for.
    XSelectInput(FDisplay, DefaultRootWindow(FDisplay),
                 root.your_event_mask | PropertyChangeMask | SubstructureNotifyMask);
    FHandCursor = XCreateFontCursor(FDisplay, XC_hand2);
    // With nullptr for the window the filter gets the events of all windows, also those GDK did
    // not create, such as the overlays.
    gdk_window_add_filter(
        nullptr,
        [](GdkXEvent* xEvent, GdkEvent*, gpointer self) {
            return static_cast<GtkPlatform*>(self)->HandleEvent(*static_cast<XEvent*>(xEvent))
                       ? GDK_FILTER_REMOVE
                       : GDK_FILTER_CONTINUE;
        },
        this);
    // The end of the user's session, or of the terminal that started the program.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        g_unix_signal_add(
            signal,
            [](gpointer self) -> gboolean {
                // GLib calls this from the main loop, not inside the signal handler, so ordinary
                // code may run here. Before an application host is set the signal has no effect,
                // and each of the three sources fires once.
                auto* platform = static_cast<GtkPlatform*>(self);
                if (platform->FAppHost != nullptr)
                    platform->Up([&] { platform->FAppHost->HostEndSession(); });
                return G_SOURCE_REMOVE;
            },
            this);
    FText = std::make_unique<TextRenderer>();
    ReadThemeColors();
    g_signal_connect(gtk_settings_get_default(), "notify::gtk-theme-name",
                     G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                         // The plus sign before the lambda turns it into a plain function pointer,
                         // which the G_CALLBACK cast needs.
                         static_cast<GtkPlatform*>(self)->ReadThemeColors();
                     }),
                     this);
}

GtkPlatform::~GtkPlatform() {
    FText.reset();
    XFreeCursor(FDisplay, FHandCursor);
}

void GtkPlatform::SetApplicationTitle(const std::string& title) {
    FTitle = title;
    g_set_application_name(title.c_str());
}

void GtkPlatform::RunMessageLoop() {
    const LeakCounter::Uncounted gtk;
    // A quit posted before the loop started is remembered in FQuit, and the loop is then not
    // entered at all. Nothing resets the flag.
    if (!FQuit)
        gtk_main();
}

// The exit code is the toolkit's to return.
void GtkPlatform::PostQuit(int) {
    FQuit = true;
    // gtk_main_quit may only be called while a gtk_main is running; at level 0 the flag alone does
    // the work.
    if (gtk_main_level() > 0)
        gtk_main_quit();
}

std::unique_ptr<IFormPeer> GtkPlatform::CreateFormWindow(IFormHost& host,
                                                         const FormWindowParams& params) {
    // The two kinds of form are told apart here, and SettingsChanged relies on there being no
    // third: what is not an OverlayWindow it casts to PaletteWindow unchecked.
    if (params.ToolWindow)
        return std::make_unique<PaletteWindow>(*this, host, params);
    return std::make_unique<OverlayWindow>(*this, host, params);
}

std::unique_ptr<ICheckBoxPeer> GtkPlatform::CreateCheckBox(IFormPeer& parent, ICheckBoxHost& host,
                                                           const CheckBoxParams& params) {
    // Only a palette can hold a check box. The pointer form of the cast gives null for an overlay,
    // and the caller then gets nullptr instead of an exception.
    auto* palette = dynamic_cast<PaletteWindow*>(&parent);
    if (palette == nullptr)
        return nullptr;
    return std::make_unique<CheckButton>(*this, *palette, host, params);
}

std::unique_ptr<ITimerPeer> GtkPlatform::CreateTimer(unsigned intervalMs,
                                                     std::function<void()> onTick) {
    return std::make_unique<TimerPeer>(*this, intervalMs, std::move(onTick));
}

// Climbs from parent to parent until the next one up is the root. A window directly under the root
// is its own answer, and if a query fails, the last window reached is returned.
Window GtkPlatform::TopLevelOf(Window window) const {
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(FDisplay, window, &root, &parent, &children, &count))
            return window;
        if (children != nullptr)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

// By the root window's children, which X lists from the bottom of the stacking order up.
std::vector<IFormPeer*> GtkPlatform::FormStack() {
    std::vector<std::pair<Window, IFormPeer*>> forms;
    for (OverlayWindow* w : FOverlays)
        if (w->Mapped())
            forms.emplace_back(w->XId(), w);
    // A window manager may have put the palette inside a frame, and then the frame is the root's
    // child. The overlay's own id is compared as it is.
    for (PaletteWindow* w : FPalettes)
        if (w->Visible() && w->XId() != 0)
            forms.emplace_back(TopLevelOf(w->XId()), w);
    std::vector<IFormPeer*> stack;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count))
        return stack;
    // Walked from the end, so the topmost form comes first in the result. Hidden forms were left
    // out above.
    for (unsigned i = count; i-- > 0;)
        for (const auto& [window, peer] : forms)
            if (window == children[i])
                stack.push_back(peer);
    if (children != nullptr)
        XFree(children);
    return stack;
}

// Looks at the palettes alone: an overlay is never reported as active, and the result is nullptr
// while no palette has the focus.
IFormPeer* GtkPlatform::ActiveForm() {
    for (PaletteWindow* w : FPalettes)
        if (gtk_window_is_active(GTK_WINDOW(w->Window())))
            return w;
    return nullptr;
}

TPoint GtkPlatform::CursorPos() {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(FDisplay, DefaultRootWindow(FDisplay), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    // With the primary monitor's corner at (1920, 0), a pointer at root (2000, 50) is reported as
    // (80, 50). A pointer left of that monitor gets a negative X.
    return FromRoot({rootX, rootY});
}

TRect GtkPlatform::WorkArea() {
    const TRect area = FScreen.WorkArea();
    // Only the corner is shifted into the toolkit's coordinates; width and height are the same in
    // both.
    const TPoint corner = FromRoot({area.Left, area.Top});
    return TRect::FromSize(corner.X, corner.Y, area.Width(), area.Height());
}

TColor GtkPlatform::SystemColor(ColorRole role) {
    // The role's value is the index, so it must stay below the four entries of FColors, which
    // ReadThemeColors fills.
    return FColors[static_cast<std::size_t>(role)];
}

// The theme's own colours: its window background for the face, its text colour, and edges that
// stand out from the face the way Windows' do. Read once per theme: the toolkit asks at every
// paint.
void GtkPlatform::ReadThemeColors() {
    GtkWidgetPath* path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
    GtkStyleContext* style = gtk_style_context_new();
    gtk_style_context_set_path(style, path);
    // These values remain where the theme does not define the colour names looked up below.
    GdkRGBA face{0.94, 0.94, 0.94, 1}, text{0, 0, 0, 1};
    gtk_style_context_lookup_color(style, "theme_bg_color", &face);
    gtk_style_context_lookup_color(style, "theme_fg_color", &text);
    g_object_unref(style);
    gtk_widget_path_unref(path);
    FColors[static_cast<std::size_t>(ColorRole::WindowText)] = FromRgba(text);
    FColors[static_cast<std::size_t>(ColorRole::ButtonFace)] = FromRgba(face);
    FColors[static_cast<std::size_t>(ColorRole::ButtonHighlight)] = clWhite;
    // Two thirds of the face: 0.94 becomes about 0.627, which is stored as 160 beside a face of
    // 240.
    FColors[static_cast<std::size_t>(ColorRole::ButtonShadow)] =
        FromRgba({face.red * 2 / 3, face.green * 2 / 3, face.blue * 2 / 3, 1});
}

std::optional<TextMask> GtkPlatform::RenderText(const FontSpec& font, std::string_view utf8) {
    // Needs FText, which ReportMemoryLeaks releases: no text can be rendered after that.
    return FText->Render(font, utf8);
}

namespace {

// Gives nullptr when no form is active or the active one is not a palette; the dialog then has no
// owner.
GtkWindow* OwnerWindow(IFormPeer* active) {
    auto* palette = dynamic_cast<PaletteWindow*>(active);
    return palette != nullptr ? GTK_WINDOW(palette->Window()) : nullptr;
}

} // namespace

bool GtkPlatform::PickColor(TColor& color, std::array<TColor, 16>&) {
    return RunColorDialog(*this, OwnerWindow(ActiveForm()), color);
}

int GtkPlatform::MessageDialog(const MessageDialogParams& params) {
    return RunMessageDialog(*this, OwnerWindow(ActiveForm()), params);
}

void GtkPlatform::ErrorBox(const std::string& caption, const std::string& text, bool taskModal) {
    MessageDialogParams params;
    params.Caption = caption;
    params.Text = text;
    params.Icon = DialogIcon::Error;
    params.Buttons = {"OK"};
    // A task-modal box takes no owner, so the forms are not consulted. With a single button the
    // returned index tells nothing and is dropped.
    RunMessageDialog(*this, taskModal ? nullptr : OwnerWindow(ActiveForm()), params);
}

std::string GtkPlatform::ExeName() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no NUL and returns the length, or -1 on failure, which gives an empty string.
    // A path longer than the buffer is cut at 4096 bytes.
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

std::vector<std::uint8_t> GtkPlatform::FileVersionResource(const std::string& path) {
    return ReadElfSection(path, QUORVEL_VERSION_SECTION);
}

// Told on the standard error as well: a program that ends from a terminal leaves it there.
void GtkPlatform::ReportMemoryLeaks() {
    // Released before the count is closed, so that the renderer's own memory is not reported as
    // leaked.
    FText.reset();
    const std::string report = LeakReportText(LeakCounter::Finish());
    if (report.empty())
        return;
    std::fprintf(stderr, "quorvel: %s\n", report.c_str());
    ErrorBox(kLeakReportCaption, report, true);
}

void GtkPlatform::NameWindow(Window window, const std::string& caption) {
    XStoreName(FDisplay, window, caption.c_str());
    // XStoreName sets the older title property; this one carries the same caption marked as UTF-8,
    // with its length in bytes.
    XChangeProperty(FDisplay, window, XInternAtom(FDisplay, "_NET_WM_NAME", False),
                    XInternAtom(FDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()),
                    static_cast<int>(caption.size()));
    // Xlib takes data of format 32 as an array of long, even where a long has 64 bits; an int here
    // would be read past its end.
    const long pid = getpid();
    XChangeProperty(FDisplay, window, XInternAtom(FDisplay, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint hint{const_cast<char*>("quorvel"), const_cast<char*>("Quorvel")};
    XSetClassHint(FDisplay, window, &hint);
}

GtkPlatform::DoubleClick GtkPlatform::DoubleClickRule() const {
    gint time = 400, distance = 5;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time,
                 "gtk-double-click-distance", &distance, nullptr);
    return {static_cast<unsigned long>(time), distance};
}

// The platform's own lists, which outlive the forms: no part of the program's heap.
void GtkPlatform::Register(OverlayWindow& window) {
    const LeakCounter::Uncounted own;
    FOverlays.push_back(&window);
}

void GtkPlatform::Forget(OverlayWindow& window) {
    // The others keep their order, and a window that is not in the list changes nothing.
    FOverlays.erase(std::remove(FOverlays.begin(), FOverlays.end(), &window), FOverlays.end());
}

void GtkPlatform::Register(PaletteWindow& window) {
    const LeakCounter::Uncounted own;
    FPalettes.push_back(&window);
}

void GtkPlatform::Forget(PaletteWindow& window) {
    FPalettes.erase(std::remove(FPalettes.begin(), FPalettes.end(), &window), FPalettes.end());
}

void GtkPlatform::PlaceOverlaysBelow(Window topLevel) {
    for (OverlayWindow* w : FOverlays) {
        if (w->StaysOnTop() || !w->Mapped())
            continue;
        XWindowChanges changes{};
        // Each overlay goes directly beneath the dialog in turn, so the one registered last ends
        // up nearest to it. Stay-on-top overlays keep their place.
        changes.sibling = topLevel;
        changes.stack_mode = Below;
        XConfigureWindow(FDisplay, w->XId(), CWSibling | CWStackMode, &changes);
    }
    XFlush(FDisplay);
}

// The overlays' own events are theirs alone; the root window's tell of the desktop: another
// window rising above a stay-on-top overlay, the work area, the resolution, the monitors.
bool GtkPlatform::HandleEvent(const XEvent& event) {
    for (OverlayWindow* w : FOverlays) {
        if (event.xany.window == w->XId()) {
            Up([&] { w->HandleEvent(event); });
            // Returns at once, without going on with the loop: the handler may have changed
            // FOverlays.
            return true;
        }
    }
    const Window root = DefaultRootWindow(FDisplay);
    if (event.type == FRandrEvent + RRScreenChangeNotify) {
        // Lets Xlib update its own record of the screen size. The event is then passed on, since
        // GDK needs it too.
        XRRUpdateConfiguration(const_cast<XEvent*>(&event));
        Up([&] { ScreenChanged(); });
        return false;
    }
    switch (event.type) {
    case ConfigureNotify:
    case MapNotify:
        // A managed window came above or appeared: a stay-on-top overlay goes back on top.
        // Override-redirect windows (another program's overlay) are left alone, or two would
        // raise each other for ever.
        if (event.xany.window == root &&
            !(event.type == ConfigureNotify ? event.xconfigure.override_redirect
                                            : event.xmap.override_redirect))
            for (OverlayWindow* w : FOverlays)
                if (w->StaysOnTop() && w->Mapped())
                    w->BringToFront();
        return false;
    case PropertyNotify: {
        if (event.xproperty.window != root)
            return false;
        char* name = XGetAtomName(FDisplay, event.xproperty.atom);
        if (name == nullptr)
            return false;
        const std::string atom = name;
        XFree(name);
        // The rfind from position 0 is a prefix test, so _GTK_WORKAREAS_D0 and _GTK_WORKAREAS_D1
        // both match.
        if (atom == "_NET_WORKAREA" || atom.rfind("_GTK_WORKAREAS_D", 0) == 0)
            Up([&] { ScreenChanged(); });
        else if (atom == "RESOURCE_MANAGER")
            Up([&] { SettingsChanged(); });
        return false;
    }
    default:
        return false;
    }
}

// The monitors or the work area changed: the forms hear of the work area, as every window does
// on Windows, after those that stand relative to the primary monitor's corner kept their place.
void GtkPlatform::ScreenChanged() {
    const TRect monitor = FScreen.PrimaryMonitor();
    if (!(monitor == FMonitor)) {
        // Compared before FMonitor is overwritten. The new value must be stored before
        // OriginMoved, because ToRoot and FromRoot compute with it; a change of size alone moves
        // no form.
        const bool moved = monitor.Left != FMonitor.Left || monitor.Top != FMonitor.Top;
        FMonitor = monitor;
        if (moved) {
            for (OverlayWindow* w : FOverlays)
                w->OriginMoved();
            for (PaletteWindow* w : FPalettes)
                w->OriginMoved();
        }
    }
    // A copy, so that a form registered by a host's handler cannot upset the iteration.
    const std::vector<OverlayWindow*> overlays = FOverlays;
    for (OverlayWindow* w : overlays)
        w->Host().HostWorkAreaChanged();
    const std::vector<PaletteWindow*> palettes = FPalettes;
    for (PaletteWindow* w : palettes)
        w->Host().HostWorkAreaChanged();
}

// The desktop's resolution changed: every form hears it, with its outer rectangle keeping its
// corner and its client scaled, as Windows suggests it.
void GtkPlatform::SettingsChanged() {
    const int dpi = FScreen.PixelsPerInch();
    // RESOURCE_MANAGER holds many settings; a change that leaves the resolution alone ends here.
    if (dpi == FPixelsPerInch)
        return;
    // The old value is kept for the ratio, while the handlers called below already read the new
    // one from PixelsPerInch.
    const int old = FPixelsPerInch;
    FPixelsPerInch = dpi;
    std::vector<IFormPeer*> peers(FOverlays.begin(), FOverlays.end());
    peers.insert(peers.end(), FPalettes.begin(), FPalettes.end());
    for (IFormPeer* peer : peers) {
        const TRect outer = peer->Bounds(), client = peer->ClientRect();
        // The borders keep their size and only the client grows. From 96 to 144, an outer width of
        // 220 around a client of 200 becomes 20 + 200 * 144 / 96 = 320. Multiplying first matters
        // in whole numbers: 144 / 96 alone would be 1.
        const TRect suggested = TRect::FromSize(
            outer.Left, outer.Top, outer.Width() - client.Width() + client.Width() * dpi / old,
            outer.Height() - client.Height() + client.Height() * dpi / old);
        if (auto* overlay = dynamic_cast<OverlayWindow*>(peer))
            overlay->Host().HostDpiChanged(dpi, suggested);
        else
            static_cast<PaletteWindow*>(peer)->Host().HostDpiChanged(dpi, suggested);
    }
}

} // namespace ui::gtk
