// The dialogs on GTK: its colour chooser, and message dialogs with the program's own captions,
// texts and buttons. Each runs modal in its own loop, transient for the active form's window
// where there is one, and each runs uncounted: what GTK makes meanwhile is not the program's.
#pragma once

#include "ui/Platform.h"

#include <array>

typedef struct _GtkWindow GtkWindow;

namespace ui::gtk {

class GtkPlatform;

// True on OK, with `color` set. GTK keeps the custom colours itself.
bool RunColorDialog(GtkPlatform& platform, GtkWindow* owner, TColor& color);
// The index of the chosen button; the cancel button's for Escape and the close box.
int RunMessageDialog(GtkPlatform& platform, GtkWindow* owner, const MessageDialogParams& params);

} // namespace ui::gtk
