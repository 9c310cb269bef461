/*
 * Ties a C++ object to a window through the window's user data. For a class of ours, CreateNative
 * passes the object along and Procedure attaches it at WM_NCCREATE; a system class is attached and
 * subclassed after creation. From then on Procedure forwards messages to HandleMessage, which can
 * fall back on Default. FHandle and the user data are set and cleared together by Attach and
 * Detach.
 */
#include "NativeWindow.h"

namespace ui::win32 {

bool RegisterWindowClass(LPCWSTR name, UINT style, LPCWSTR systemCursor, LPCWSTR programIcon) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // Registering the same name twice would fail, so an existing class counts as success.
    if (GetClassInfoExW(instance, name, &existing))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style;
    windowClass.lpfnWndProc = NativeWindow::Procedure;
    windowClass.hInstance = instance;
    if (programIcon)
        windowClass.hIcon = LoadIconW(instance, programIcon);
    if (systemCursor)
        windowClass.hCursor = LoadCursorW(nullptr, systemCursor);
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0;
}

NativeWindow::~NativeWindow() {
    DestroyNative();
}

bool NativeWindow::CreateNative(const WindowRequest& request) {
    const TRect& b = request.Bounds;
    const HWND handle = CreateWindowExW(request.ExStyle, request.ClassName, request.Caption.c_str(),
                                        request.Style, b.Left, b.Top, b.Width(), b.Height(),
                                        request.Parent, nullptr, GetModuleHandleW(nullptr), this);
    if (!handle)
        return false;
    if (request.SystemClass) {
        // Attached before the procedure is swapped, so that Procedure finds the object from its
        // first message on.
        Attach(handle);
        FClassProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    }
    return true;
}

void NativeWindow::DestroyNative() {
    const HWND handle = FHandle;
    if (!handle)
        return;
    // Detaching clears FHandle, hence the local copy, and it keeps the messages DestroyWindow
    // sends away from this object.
    Detach();
    DestroyWindow(handle);
}

LRESULT NativeWindow::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (FClassProcedure)
        return CallWindowProcW(FClassProcedure, FHandle, msg, wParam, lParam);
    return DefWindowProcW(FHandle, msg, wParam, lParam);
}

NativeWindow* NativeWindow::FromHandle(HWND handle) {
    return reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

void NativeWindow::Attach(HWND handle) {
    FHandle = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// A subclassed window gets its class's procedure back, so whatever it still receives (its
// destruction, when this object goes first) is handled as if it had never been subclassed.
void NativeWindow::Detach() {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    if (FClassProcedure)
        SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FClassProcedure));
    FClassProcedure = nullptr;
    FHandle = nullptr;
}

LRESULT CALLBACK NativeWindow::Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        if (auto* created = static_cast<NativeWindow*>(
                reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams))
            created->Attach(window);
    NativeWindow* self = FromHandle(window);
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is
    // attached.
    if (!self)
        return DefWindowProcW(window, msg, wParam, lParam);
    const LRESULT result = self->HandleMessage(msg, wParam, lParam);
    // The last message a window gets. The object is used here after its handler returns, so
    // HandleMessage must not delete it during WM_NCDESTROY.
    if (msg == WM_NCDESTROY)
        self->Detach();
    return result;
}

} // namespace ui::win32
