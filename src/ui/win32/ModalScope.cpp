/*
 * Disables the program's forms other than the owner and takes them out of the topmost band for the
 * object's lifetime, then walks the same list backwards to restore them, so it must outlive the
 * dialog.
 */
#include "ModalScope.h"

#include "FormWindow.h"

namespace ui::win32 {

ModalScope::ModalScope(HWND owner) {
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (!FormWindow::FromHandle(window))
            continue;
        const bool topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        FSaved.push_back({window, IsWindowEnabled(window) != FALSE, topmost});
    }
    // A second pass, since restacking windows during the walk could make it skip or repeat some.
    for (const Saved& saved : FSaved) {
        if (saved.Window != owner)
            EnableWindow(saved.Window, FALSE);
        if (saved.Topmost)
            SetWindowPos(saved.Window, HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Each window goes to the top of its band, the lowest first, which leaves them in their old order.
ModalScope::~ModalScope() {
    for (auto saved = FSaved.rbegin(); saved != FSaved.rend(); ++saved) {
        // A form may have been destroyed while the dialog was open.
        if (!IsWindow(saved->Window))
            continue;
        EnableWindow(saved->Window, saved->Enabled);
        SetWindowPos(saved->Window, saved->Topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

} // namespace ui::win32
