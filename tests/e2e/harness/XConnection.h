// The harness's own connection to its X display, shared by the window, input and pixel views.
//
// Windows come and go under the harness's feet (a program closes while its windows are being
// read), and Xlib's default answer to an X error is to end the process. The connection records
// such errors instead, so that a vanished window reads as absent rather than killing the test.
#pragma once

#include "Types.h"

#include <optional>
#include <string>
#include <vector>

// Xlib's types, declared as Xlib does, so that its macros (None, Bool, Status...), which clash
// with GoogleTest, stay in the harness's sources and out of the tests.
typedef struct _XDisplay Display;
typedef unsigned long XID;
typedef XID Window;
typedef XID KeySym;
typedef unsigned long Atom;

namespace e2e {

class XConnection {
  public:
    explicit XConnection(const std::string& displayName);
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection();

    Display* Raw() const { return FDisplay; }
    Window Root() const { return FRoot; }
    int ScreenWidth() const;
    int ScreenHeight() const;

    // Sends what is queued and waits until the server has handled it; false when an X error
    // came back meanwhile (e.g. a window was gone).
    bool Sync();

    Atom Intern(const char* name) const;
    // A 32-bit property as numbers (CARDINAL, WINDOW, ...), up to 65,536 of them; empty when
    // absent.
    std::vector<long> Cardinals(Window window, const char* property) const;
    // A text property as bytes (UTF8_STRING or STRING); nothing when absent.
    std::optional<std::string> Text(Window window, const char* property) const;

    // The window that owns the selection, or 0.
    Window SelectionOwner(const char* selection) const;

    // Sets _NET_WORKAREA on the root window, as a desktop panel would. Wine reads it when its
    // session starts, so it must come before the session's first process.
    void SetWorkArea(const Rect& workArea);
    // Sets the X resources (RESOURCE_MANAGER on the root window), as `xrdb` does.
    void SetResources(const std::string& resources);

  private:
    Display* FDisplay = nullptr;
    Window FRoot = 0;
};

} // namespace e2e
