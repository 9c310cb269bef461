#include "CheckBoxControl.h"

#include "Utf.h"

namespace ui::win32 {

CheckBoxControl::CheckBoxControl(IControlHost& host, int tabOrder) : ChildControl(host, tabOrder) {}

std::unique_ptr<CheckBoxControl> CheckBoxControl::Create(HWND parent, IControlHost& host,
                                                         const ControlParams& params, HFONT font) {
    DWORD style = WS_CHILD | BS_AUTOCHECKBOX;
    if (params.TabStop)
        style |= WS_TABSTOP;
    if (params.Visible)
        style |= WS_VISIBLE;
    const TRect& b = params.Bounds;
    const HWND handle =
        CreateWindowExW(0, L"BUTTON", Widen(params.Caption).c_str(), style, b.Left, b.Top,
                        b.Width(), b.Height(), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle)
        return nullptr;
    std::unique_ptr<CheckBoxControl> box(new CheckBoxControl(host, params.TabOrder));
    box->Attach(handle);
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(handle, BM_SETCHECK, params.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
    box->FOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
    return box;
}

LRESULT CALLBACK CheckBoxControl::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* box = static_cast<CheckBoxControl*>(FromHandle(window));
    const WNDPROC original =
        box ? box->FOriginal : reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
    const LRESULT result = CallWindowProcW(original, window, msg, wParam, lParam);
    if (!box)
        return result;
    if (const auto mouse = DecodeMouseMessage(msg, wParam, lParam))
        box->ReportMouse(*mouse);
    else if (msg == WM_NCDESTROY)
        box->Detach();
    return result;
}

void CheckBoxControl::SetChecked(bool checked) {
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBoxControl::Checked() const {
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace ui::win32
