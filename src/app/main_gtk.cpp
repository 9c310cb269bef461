// quorvel on a Linux desktop: the program on the GTK backend, its heap counted for the leak
// report from the moment the platform stands.
#include "app/Quorvel.h"
#include "ui/LeakCounter.h"
#include "ui/gtk/GtkBackend.h"

int main() {
    const std::unique_ptr<ui::IPlatform> platform = ui::gtk::CreateGtkPlatform();
    // Without an X display the program has nothing to show, and has said why.
    if (!platform)
        return 1;
    ui::LeakCounter::Start();
    return RunQuorvel(*platform);
}
