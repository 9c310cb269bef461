/*
 * Creates a BUTTON child window and drives it through its handle. The caption, font and check mark
 * live in the window, and Checked asks it for its state, so there is no copy here to fall out of
 * step. Create makes the window first because the tab placement, the font and the check mark all
 * need the handle. The host and the font cache are held by reference and must outlive the control.
 */
#include "CheckBoxControl.h"

#include "Utf.h"

namespace ui::win32 {

CheckBoxControl::CheckBoxControl(ICheckBoxHost& host, int tabOrder, FontCache& fonts)
    : FHost(host), FTabOrder(tabOrder), FFonts(fonts) {}

std::unique_ptr<CheckBoxControl> CheckBoxControl::Create(HWND parent, ICheckBoxHost& host,
                                                         const CheckBoxParams& params,
                                                         FontCache& fonts) {
    std::unique_ptr<CheckBoxControl> box(new CheckBoxControl(host, params.TabOrder, fonts));
    WindowRequest window(L"BUTTON", WS_CHILD | BS_AUTOCHECKBOX | (params.TabStop ? WS_TABSTOP : 0) |
                                        (params.Visible ? WS_VISIBLE : 0));
    window.SystemClass = true;
    window.Caption = Widen(params.Caption);
    window.Bounds = params.Bounds;
    window.Parent = parent;
    if (!box->CreateNative(window))
        return nullptr;
    box->InsertInTabOrder();
    box->SetFont(params.Font);
    box->SetChecked(params.Checked);
    return box;
}

// Just above the first sibling (from the top of the z-order) that comes later in the tab order,
// or at the bottom when there is none. Every child of a form is a check box.
void CheckBoxControl::InsertInTabOrder() {
    const HWND self = Handle();
    HWND after = HWND_BOTTOM;
    for (HWND sibling = GetWindow(self, GW_HWNDFIRST); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const auto* other =
            sibling == self ? nullptr : static_cast<const CheckBoxControl*>(FromHandle(sibling));
        // Strictly greater, so a box with an equal tab order goes below those already there: among
        // 0, 2 and 5, a new 2 stops at the 5 and lands just after the old 2.
        if (other && other->FTabOrder > FTabOrder) {
            const HWND previous = GetWindow(sibling, GW_HWNDPREV);
            // Already directly above that sibling, so there is nothing to move, and a window
            // cannot be placed after itself.
            if (previous == self)
                return;
            after = previous ? previous : HWND_TOP;
            break;
        }
    }
    SetWindowPos(self, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CheckBoxControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The window's own answer is kept and returned to Windows after the host has been told; the
    // host's call does not replace it.
    const LRESULT result = Default(msg, wParam, lParam);
    if (const auto mouse = DecodeMouseMessage(msg, wParam, lParam))
        FHost.HostCheckBoxMouse(mouse->Action, mouse->Button, mouse->Shift, mouse->Point);
    return result;
}

void CheckBoxControl::SetBounds(const TRect& bounds) {
    // A null second argument equals HWND_TOP, so without SWP_NOZORDER every move would make this
    // box the first in the tab order.
    SetWindowPos(Handle(), nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CheckBoxControl::SetVisible(bool visible) {
    ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

void CheckBoxControl::SetCaption(const std::string& caption) {
    SetWindowTextW(Handle(), Widen(caption).c_str());
    InvalidateRect(Handle(), nullptr, TRUE);
}

void CheckBoxControl::SetFont(const FontSpec& font) {
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FFonts.Get(font, DEFAULT_QUALITY)),
                 TRUE);
}

void CheckBoxControl::SetChecked(bool checked) {
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBoxControl::Checked() const {
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace ui::win32
