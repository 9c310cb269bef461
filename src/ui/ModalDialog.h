// A modal dialog runs its own message loop inside the call that opened it. Whatever the program
// handles meanwhile (a timer tick, a paint, the end of the session) arrives while that call, and
// the handler that made it, are still under way with what they hold.
#pragma once

namespace ui {

// Lives for as long as the platform's dialog call runs.
class ModalDialogScope {
  public:
    ModalDialogScope() { ++FOpen; }
    ModalDialogScope(const ModalDialogScope&) = delete;
    ModalDialogScope& operator=(const ModalDialogScope&) = delete;
    ~ModalDialogScope() { --FOpen; }

    static bool AnyOpen() { return FOpen > 0; }

  private:
    static inline int FOpen = 0;
};

} // namespace ui
