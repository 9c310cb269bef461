// A native check box on the headless backend: its place, caption, font and state, kept as the
// system's control keeps them. How the mouse and the space bar work it is HeadlessMouse's.
#pragma once

#include "ui/Platform.h"

namespace ui::headless {

class HeadlessPlatform;
class HeadlessWindow;

class HeadlessCheckBox : public ICheckBoxPeer {
  public:
    HeadlessCheckBox(HeadlessPlatform& platform, HeadlessWindow& parent, ICheckBoxHost& host,
                     const CheckBoxParams& params);
    ~HeadlessCheckBox() override;

    void SetBounds(const TRect& bounds) override { FParams.Bounds = bounds; }
    void SetVisible(bool visible) override { FParams.Visible = visible; }
    void SetCaption(const std::string& caption) override { FParams.Caption = caption; }
    void SetFont(const FontSpec& font) override { FParams.Font = font; }
    void SetChecked(bool checked) override { FParams.Checked = checked; }
    bool Checked() const override { return FParams.Checked; }

    const CheckBoxParams& Params() const { return FParams; }
    HeadlessWindow& Parent() const { return FParent; }
    ICheckBoxHost& Host() const { return FHost; }
    TRect ScreenRect() const;

  private:
    HeadlessPlatform& FPlatform;
    HeadlessWindow& FParent;
    ICheckBoxHost& FHost;
    CheckBoxParams FParams;
};

} // namespace ui::headless
