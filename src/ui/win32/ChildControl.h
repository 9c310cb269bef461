// What a check box and a panel share: a child window of a form, placed in the form's tab order
// (which on Windows is the children's z-order), reporting its mouse to an IControlHost.
#pragma once

#include "MouseInput.h"

namespace ui::win32 {

class ChildControl : public IControlPeer {
  public:
    ChildControl(const ChildControl&) = delete;
    ChildControl& operator=(const ChildControl&) = delete;
    ~ChildControl() override;

    HWND Handle() const { return FHandle; }

    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    void SetCaption(const std::string& caption) override;

  protected:
    ChildControl(IControlHost& host, int tabOrder);
    // Makes the window's user data point here and puts it at its tab-order place among its
    // siblings.
    void Attach(HWND handle);
    // The control this child window belongs to, or nullptr.
    static ChildControl* FromHandle(HWND handle);
    // Forgets the window once Windows has destroyed it with its parent.
    void Detach();
    void ReportMouse(const MouseMessage& mouse);

    IControlHost& FHost;

  private:
    void InsertInTabOrder();

    HWND FHandle = nullptr;
    int FTabOrder;
};

} // namespace ui::win32
