#include "ChildControl.h"

#include "Utf.h"

namespace ui::win32 {

ChildControl::ChildControl(IControlHost& host, int tabOrder) : FHost(host), FTabOrder(tabOrder) {}

ChildControl::~ChildControl() {
    if (FHandle) {
        SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        DestroyWindow(FHandle);
    }
}

void ChildControl::Attach(HWND handle) {
    FHandle = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    InsertInTabOrder();
}

ChildControl* ChildControl::FromHandle(HWND handle) {
    return reinterpret_cast<ChildControl*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
}

void ChildControl::Detach() {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    FHandle = nullptr;
}

void ChildControl::InsertInTabOrder() {
    // Just above the first sibling (from the top of the z-order) that comes later in the tab
    // order, or at the bottom when there is none.
    HWND after = HWND_BOTTOM;
    for (HWND sibling = GetWindow(FHandle, GW_HWNDFIRST); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const ChildControl* other = sibling == FHandle ? nullptr : FromHandle(sibling);
        if (other && other->FTabOrder > FTabOrder) {
            const HWND previous = GetWindow(sibling, GW_HWNDPREV);
            if (previous == FHandle)
                return;
            after = previous ? previous : HWND_TOP;
            break;
        }
    }
    SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ChildControl::SetBounds(const TRect& bounds) {
    SetWindowPos(FHandle, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChildControl::SetVisible(bool visible) {
    ShowWindow(FHandle, visible ? SW_SHOWNA : SW_HIDE);
}

void ChildControl::SetCaption(const std::string& caption) {
    SetWindowTextW(FHandle, Widen(caption).c_str());
    InvalidateRect(FHandle, nullptr, TRUE);
}

void ChildControl::ReportMouse(const MouseMessage& mouse) {
    FHost.HostControlMouse(mouse.Action, mouse.Button, mouse.Shift, mouse.Point);
}

} // namespace ui::win32
