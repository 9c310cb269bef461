// A native check box: Windows toggles it on a click and on the space bar, moves the focus with
// Tab, and draws it in the system's style. It is a window of Windows' own BUTTON class,
// subclassed so that the toolkit hears each mouse message after the box has handled it: a
// release that toggles the box reaches the program's handler with the new state already set.
#pragma once

#include "ChildControl.h"

namespace ui::win32 {

class CheckBoxControl final : public ChildControl {
  public:
    // nullptr when Windows refuses the window.
    static std::unique_ptr<CheckBoxControl> Create(HWND parent, IControlHost& host,
                                                   const ControlParams& params, FontCache& fonts);

    void SetChecked(bool checked) override;
    bool Checked() const override;
    void SetBevelInner(Bevel) override {}

  private:
    CheckBoxControl(IControlHost& host, int tabOrder, FontCache& fonts);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

} // namespace ui::win32
