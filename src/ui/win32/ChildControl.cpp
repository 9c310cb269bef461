/*
 * Does the window work that derived controls have in common. CreateChild completes a request they
 * have begun, makes the window and places it among its siblings; the setters then act on the
 * handle, so they need a successful CreateChild first. Messages are not handled here: a derived
 * class passes its decoded mouse input to ReportMouse and so decides when the host hears of it.
 */
#include "ChildControl.h"

#include "Utf.h"

namespace ui::win32 {

ChildControl::ChildControl(IControlHost& host, int tabOrder, FontCache& fonts)
    : FHost(host), FTabOrder(tabOrder), FFonts(fonts) {}

// The request comes by value, so the styles added here do not reach the caller's copy. The font is
// left to a later SetFont.
bool ChildControl::CreateChild(HWND parent, const ControlParams& params, WindowRequest window) {
    window.Caption = Widen(params.Caption);
    window.Style |= WS_CHILD;
    if (params.Visible)
        window.Style |= WS_VISIBLE;
    window.Bounds = params.Bounds;
    window.Parent = parent;
    if (!CreateNative(window))
        return false;
    InsertInTabOrder();
    return true;
}

void ChildControl::InsertInTabOrder() {
    // Just above the first sibling (from the top of the z-order) that comes later in the tab
    // order, or at the bottom when there is none. Every child of a form is a control.
    const HWND self = Handle();
    HWND after = HWND_BOTTOM;
    for (HWND sibling = GetWindow(self, GW_HWNDFIRST); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const auto* other =
            sibling == self ? nullptr : static_cast<const ChildControl*>(FromHandle(sibling));
        if (other && other->FTabOrder > FTabOrder) {
            const HWND previous = GetWindow(sibling, GW_HWNDPREV);
            if (previous == self)
                return;
            after = previous ? previous : HWND_TOP;
            break;
        }
    }
    SetWindowPos(self, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ChildControl::SetBounds(const TRect& bounds) {
    SetWindowPos(Handle(), nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChildControl::SetVisible(bool visible) {
    ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void ChildControl::SetCaption(const std::string& caption) {
    SetWindowTextW(Handle(), Widen(caption).c_str());
    // Erasing the background as well removes what a longer old caption would leave behind.
    InvalidateRect(Handle(), nullptr, TRUE);
}

void ChildControl::SetFont(const FontSpec& font) {
    // The window only borrows the font, so the cache must not be cleared while the control still
    // draws with it.
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FFonts.Get(font, DEFAULT_QUALITY)),
                 TRUE);
}

void ChildControl::ReportMouse(const MouseMessage& mouse) {
    FHost.HostControlMouse(mouse.Action, mouse.Button, mouse.Shift, mouse.Point);
}

} // namespace ui::win32
