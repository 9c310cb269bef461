// While a modal dialog is open, the forms take no input and leave the topmost band, so the
// dialog is never hidden behind the full-screen overlay. The owner is left alone: the dialog
// disables it and enables it again before it goes, so the owner gets the activation back. When
// the dialog has gone, the forms are put back in the stacking order they had before it (the
// owner's activation would otherwise have raised it above the others).
#pragma once

#include "Win32Api.h"

#include <vector>

namespace ui::win32 {

class ModalScope {
  public:
    explicit ModalScope(HWND owner);
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope();

  private:
    struct Saved {
        HWND Window;
        bool Enabled;
        bool Topmost;
    };
    // From the top of the stacking order down.
    std::vector<Saved> FSaved;
};

} // namespace ui::win32
