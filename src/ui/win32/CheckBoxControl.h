// A native check box: Windows toggles it on a click and on the space bar, moves the focus with
// Tab, and draws it in the system's style. It is a child window of Windows' own BUTTON class,
// placed in its form's tab order (which on Windows is the children's z-order), and subclassed so
// that the toolkit hears each mouse message after the box has handled it: a release that toggles
// the box reaches the program's handler with the new state already set.
#pragma once

#include "FontCache.h"
#include "MouseInput.h"
#include "NativeWindow.h"

namespace ui::win32 {

class CheckBoxControl final : public ICheckBoxPeer, public NativeWindow {
  public:
    // nullptr when Windows refuses the window.
    static std::unique_ptr<CheckBoxControl> Create(HWND parent, ICheckBoxHost& host,
                                                   const CheckBoxParams& params, FontCache& fonts);

    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    void SetCaption(const std::string& caption) override;
    // Through WM_SETFONT, as Windows' own controls take it.
    void SetFont(const FontSpec& font) override;
    void SetChecked(bool checked) override;
    bool Checked() const override;

  private:
    CheckBoxControl(ICheckBoxHost& host, int tabOrder, FontCache& fonts);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void InsertInTabOrder();

    ICheckBoxHost& FHost;
    int FTabOrder;
    FontCache& FFonts;
};

} // namespace ui::win32
