// quorvel.exe: the program on the Win32 backend, its heap counted for the leak report from the
// moment the platform stands.
#include "app/Quorvel.h"
#include "ui/LeakCounter.h"
#include "ui/win32/Win32Backend.h"

int main() {
    const std::unique_ptr<ui::IPlatform> platform = ui::win32::CreateWin32Platform();
    // Refused its application window, the program shows nothing and ends with 1.
    if (!platform)
        return 1;
    ui::LeakCounter::Start();
    return RunQuorvel(*platform);
}
