/*
 * Reads a selection by the X protocol: a request names a property on the reader's window, the
 * owner answers with SelectionNotify, and the text is then taken from that property. Claim makes
 * this window the owner, which lets OwnedByAnother tell a later owner from it.
 */
#include "Selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {

SelectionReader::SelectionReader(XConnection& x, const char* selection)
    : FX(x), FSelection(x.Intern(selection)) {
    FWindow = XCreateSimpleWindow(FX.Raw(), FX.Root(), 0, 0, 1, 1, 0, 0, 0);
    FX.Sync();
}

SelectionReader::~SelectionReader() {
    XDestroyWindow(FX.Raw(), FWindow);
    FX.Sync();
    // What came for the window (the selection taken from it) stays in no queue.
    const auto forWindow = [](Display*, XEvent* event, XPointer window) -> Bool {
        // Matches this window alone, so events for other windows on the shared connection stay
        // queued.
        return event->xany.window == *reinterpret_cast<Window*>(window);
    };
    XEvent event;
    while (XCheckIfEvent(FX.Raw(), &event, forWindow, reinterpret_cast<XPointer>(&FWindow))) {
    }
}

void SelectionReader::Claim() {
    XSetSelectionOwner(FX.Raw(), FSelection, FWindow, CurrentTime);
    FX.Sync();
}

bool SelectionReader::OwnedByAnother() {
    const Window owner = XGetSelectionOwner(FX.Raw(), FSelection);
    return owner != 0 && owner != FWindow;
}

std::optional<std::string> SelectionReader::Read(const Deadline& deadline) {
    XConvertSelection(FX.Raw(), FSelection, FX.Intern("UTF8_STRING"),
                      FX.Intern("QUORVEL_E2E_SELECTION"), FWindow, CurrentTime);
    FX.Sync();
    XEvent event{};
    const bool answered = PollUntil(
        [&] { return XCheckTypedWindowEvent(FX.Raw(), FWindow, SelectionNotify, &event) != 0; },
        deadline);
    // A property of 0 (None) in the answer means that the owner could not convert to UTF8_STRING.
    if (!answered || event.xselection.property == 0) {
        return std::nullopt;
    }
    return FX.Text(FWindow, "QUORVEL_E2E_SELECTION");
}

} // namespace e2e
