#include "CheckBoxControl.h"

namespace ui::win32 {

CheckBoxControl::CheckBoxControl(IControlHost& host, int tabOrder, FontCache& fonts)
    : ChildControl(host, tabOrder, fonts) {}

std::unique_ptr<CheckBoxControl> CheckBoxControl::Create(HWND parent, IControlHost& host,
                                                         const ControlParams& params,
                                                         FontCache& fonts) {
    std::unique_ptr<CheckBoxControl> box(new CheckBoxControl(host, params.TabOrder, fonts));
    WindowRequest window(L"BUTTON", BS_AUTOCHECKBOX | (params.TabStop ? WS_TABSTOP : 0));
    window.SystemClass = true;
    if (!box->CreateChild(parent, params, window))
        return nullptr;
    box->SetFont(params.Font);
    box->SetChecked(params.Checked);
    return box;
}

LRESULT CheckBoxControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default(msg, wParam, lParam);
    if (const auto mouse = DecodeMouseMessage(msg, wParam, lParam))
        ReportMouse(*mouse);
    return result;
}

void CheckBoxControl::SetChecked(bool checked) {
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBoxControl::Checked() const {
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace ui::win32
