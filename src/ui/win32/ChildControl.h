// What a check box and a panel share: a child window of a form, placed in the form's tab order
// (which on Windows is the children's z-order), reporting its mouse to an IControlHost.
#pragma once

#include "FontCache.h"
#include "MouseInput.h"
#include "NativeWindow.h"

namespace ui::win32 {

class ChildControl : public IControlPeer, public NativeWindow {
  public:
    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    void SetCaption(const std::string& caption) override;
    // Both kinds take their font through WM_SETFONT, as Windows' own controls do.
    void SetFont(const FontSpec& font) override;

  protected:
    ChildControl(IControlHost& host, int tabOrder, FontCache& fonts);
    // Makes the window of `window` (class, style) as a child of `parent` with the control's
    // caption, place and visibility, and puts it at its tab-order place among its siblings.
    // False when Windows refuses it.
    bool CreateChild(HWND parent, const ControlParams& params, WindowRequest window);
    void ReportMouse(const MouseMessage& mouse);

    IControlHost& FHost;

  private:
    void InsertInTabOrder();

    int FTabOrder;
    FontCache& FFonts;
};

} // namespace ui::win32
