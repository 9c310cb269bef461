// A modal dialog runs its own message loop inside the call that opened it. Whatever the program
// handles meanwhile (a timer tick, a paint, the end of the session) arrives while that call, and
// the handler that made it, are still under way with what they hold.
//
// While one is open the forms stand aside: they take no input (but for the dialog's owner, which
// the dialog itself disables and enables again as it goes, so that the owner gets the activation
// back) and leave the stay-on-top band, so that the dialog is never hidden behind the full-screen
// overlay. When the last dialog has gone they are put back as they stood before the first, in
// their old stacking order: the owner's activation would otherwise have raised it above the
// others.
#pragma once

#include "Platform.h"

#include <vector>

namespace ui {

class TForm;

// Lives for as long as the platform's dialog call runs.
class ModalDialogScope {
  public:
    ModalDialogScope();
    ModalDialogScope(const ModalDialogScope&) = delete;
    ModalDialogScope& operator=(const ModalDialogScope&) = delete;
    ~ModalDialogScope();

    static bool AnyOpen() { return FOpen > 0; }

  private:
    // The forms shown when the first dialog opened, from the front, and which was the owner.
    struct Stood {
        IFormPeer* Peer;
        bool Owner;
    };
    std::vector<Stood> FStood;
    static inline int FOpen = 0;
};

} // namespace ui
