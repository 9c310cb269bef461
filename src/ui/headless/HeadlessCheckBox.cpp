/*
 * Ties a check box to its parent window and takes it out of the platform's keeping when it is
 * destroyed.
 */
#include "HeadlessCheckBox.h"

#include "HeadlessPlatform.h"

namespace ui::headless {

HeadlessCheckBox::HeadlessCheckBox(HeadlessPlatform& platform, HeadlessWindow& parent,
                                   ICheckBoxHost& host, const CheckBoxParams& params)
    : FPlatform(platform), FParent(parent), FHost(host), FParams(params) {}

HeadlessCheckBox::~HeadlessCheckBox() {
    FPlatform.Forget(*this);
}

TRect HeadlessCheckBox::ScreenRect() const {
    const TRect c = FParent.ClientRect();
    // Bounds are relative to the parent's client area: 10 across in a client starting at 200 is
    // 210.
    return FParams.Bounds.Offset(c.Left, c.Top);
}

} // namespace ui::headless
