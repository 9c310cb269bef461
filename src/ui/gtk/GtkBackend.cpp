#include "GtkBackend.h"

#include "GtkPlatform.h"
#include "IconImages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtk/gtk.h>

namespace {

// Every window of the program (the palette, the dialogs) carries the icon's own images, those of
// the Windows program and of the installed icon theme; the desktop picks the size it shows.
void SetWindowIcons() {
    GList* icons = nullptr;
    for (const resources::IconImage& image : resources::IconImages()) {
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
        const bool written =
            gdk_pixbuf_loader_write(loader, image.Png.data(), image.Png.size(), nullptr);
        if (gdk_pixbuf_loader_close(loader, nullptr) && written)
            icons = g_list_append(icons, g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader)));
        g_object_unref(loader);
    }
    gtk_window_set_default_icon_list(icons);
    g_list_free_full(icons, g_object_unref);
}

} // namespace

// The program reads no command line: GTK is given none of it either. Only X will do: the overlay
// follows the pointer over every window and lets clicks through its key colour, which Wayland
// gives no client; under a Wayland session XWayland stands in, and there the pointer is known
// only while it is over X windows.
std::unique_ptr<ui::IPlatform> ui::gtk::CreateGtkPlatform() {
    g_set_prgname("quorvel");
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fputs("quorvel: no X display: Quorvel needs an X11 session, or XWayland under "
                   "Wayland (is DISPLAY set?)\n",
                   stderr);
        return nullptr;
    }
    const char* session = std::getenv("XDG_SESSION_TYPE");
    if (session != nullptr && std::strcmp(session, "wayland") == 0)
        std::fputs("quorvel: running under XWayland: the readouts follow the pointer only while "
                   "it is over X windows\n",
                   stderr);
    SetWindowIcons();
    std::unique_ptr<GtkPlatform> platform = GtkPlatform::Create();
    if (!platform)
        std::fputs("quorvel: the display is no X display\n", stderr);
    return platform;
}
