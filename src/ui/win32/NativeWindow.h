// Every window of this backend that carries one of our objects reaches it the same way: the
// class is registered with RegisterWindowClass, whose one window procedure attaches the object
// at WM_NCCREATE (it comes as the window's creation parameter), hands every message to the
// object's HandleMessage, and detaches it at WM_NCDESTROY. An object that goes first destroys
// its window without hearing it, so no message ever reaches a half-destroyed object.
//
// A child control of one of Windows' own classes (the BUTTON of a check box) runs that class's
// window procedure from its very first message, so it cannot be attached at creation: it is
// attached and subclassed as soon as CreateWindowEx returns (WindowRequest::SystemClass), misses
// only its creation messages, and Default() passes each message on to the class's procedure.
// Dialogs made from a template are the dialog manager's: they attach through WM_INITDIALOG's
// parameter instead (MessageDialog).
#pragma once

#include "Win32Api.h"

#include <string>

namespace ui::win32 {

// Registers a class of ours, once per process; true when the class exists. `style` is its CS_*
// flags, `systemCursor` an IDC_* cursor or none, `programIcon` the name of an icon of the
// program's own resources or none.
bool RegisterWindowClass(LPCWSTR name, UINT style, LPCWSTR systemCursor,
                         LPCWSTR programIcon = nullptr);

struct WindowRequest {
    WindowRequest(LPCWSTR className, DWORD style) : ClassName(className), Style(style) {}

    LPCWSTR ClassName;
    std::wstring Caption;
    DWORD Style;
    DWORD ExStyle = 0;
    TRect Bounds;          // screen pixels, or the parent's client pixels for a child
    HWND Parent = nullptr; // the parent of a child window, the owner of a top-level one
    // One of Windows' own classes: subclassed once made, instead of attached at creation.
    bool SystemClass = false;
};

class NativeWindow {
  public:
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    virtual ~NativeWindow();

    // nullptr before the window is made, when Windows refused it, and once it is destroyed.
    HWND Handle() const { return FHandle; }

  protected:
    NativeWindow() = default;
    // Makes the window with this object attached; false when Windows refuses it.
    bool CreateNative(const WindowRequest& request);
    // Detaches this object and destroys its window, if it still has one.
    void DestroyNative();
    // Every message of the attached window, from WM_NCCREATE to WM_NCDESTROY.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // Windows' own handling of a message: the class's procedure for a subclassed window, the
    // default procedure for one of ours.
    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);
    // The object attached to `handle`, or nullptr while none is. Only for windows known to be
    // ours: the user data of any other window would be read as an object.
    static NativeWindow* FromHandle(HWND handle);

  private:
    friend bool RegisterWindowClass(LPCWSTR name, UINT style, LPCWSTR systemCursor,
                                    LPCWSTR programIcon);
    static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    void Attach(HWND handle);
    void Detach();

    HWND FHandle = nullptr;
    WNDPROC FClassProcedure = nullptr;
};

} // namespace ui::win32
