#include "GtkBackend.h"

#include "GtkPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtk/gtk.h>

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
    std::unique_ptr<GtkPlatform> platform = GtkPlatform::Create();
    if (!platform)
        std::fputs("quorvel: the display is no X display\n", stderr);
    return platform;
}
