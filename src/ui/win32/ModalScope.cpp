#include "ModalScope.h"

#include "FormWindow.h"

namespace ui::win32 {

ModalScope::ModalScope(HWND owner) {
    for (const FormWindow* form = FormWindow::First(); form; form = form->Next()) {
        const HWND window = form->Handle();
        const bool topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        FSaved.push_back({window, IsWindowEnabled(window) != FALSE, topmost});
        if (window != owner)
            EnableWindow(window, FALSE);
        if (topmost)
            SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

ModalScope::~ModalScope() {
    for (const Saved& saved : FSaved) {
        if (!IsWindow(saved.Window))
            continue;
        EnableWindow(saved.Window, saved.Enabled);
        if (saved.Topmost)
            SetWindowPos(saved.Window, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

} // namespace ui::win32
