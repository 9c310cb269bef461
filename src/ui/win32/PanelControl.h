// A panel used as a button: a child window of its own class with a background colour, a centred
// caption and an optional raised inner bevel. It reports the pointer entering and leaving
// (TrackMouseEvent), and a click when a left press is released over it.
#pragma once

#include "ChildControl.h"

namespace ui::win32 {

class PanelControl final : public ChildControl {
  public:
    // nullptr when Windows refuses the window.
    static std::unique_ptr<PanelControl> Create(HWND parent, IControlHost& host,
                                                const ControlParams& params, FontCache& fonts);
    ~PanelControl() override;

    void SetChecked(bool) override {}
    bool Checked() const override { return false; }
    void SetBevelInner(Bevel bevel) override;

  private:
    PanelControl(IControlHost& host, const ControlParams& params, FontCache& fonts);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Mouse(const MouseMessage& mouse);
    void Paint();

    HBRUSH FBackground;
    HFONT FFont = nullptr; // the fonts' cache keeps it
    TCursor FCursor;
    Bevel FBevel = Bevel::None;
    bool FTracking = false;
    // A left press began over the panel and has not been released.
    bool FPressed = false;
};

} // namespace ui::win32
