// A form's window on the headless backend's virtual screen: where it stands, what it shows (its
// host's frame, copied at each paint), whether it takes input, and the frame that a tool window
// wears, with the widths Windows gives it.
#pragma once

#include "ui/Platform.h"

#include <optional>
#include <vector>

namespace ui::headless {

class HeadlessPlatform;

class HeadlessWindow : public IFormPeer {
  public:
    HeadlessWindow(HeadlessPlatform& platform, IFormHost& host, const FormWindowParams& params);
    ~HeadlessWindow() override;

    void SetCaption(const std::string& caption) override { FParams.Caption = caption; }
    void SetBounds(const TRect& outer) override;
    TRect Bounds() const override { return FBounds; }
    TRect ClientRect() const override;
    void SetClientSize(int width, int height) override;
    void SetStayOnTop(bool on) override;
    void SetEnabled(bool enabled) override { FEnabled = enabled; }
    bool SetColorKey(TColor key) override;
    void Show(bool activate) override;
    void Hide() override { FVisible = false; }
    void BringToFront() override;
    void SetMaximized(bool on) override { FMaximized = on; }
    void Invalidate(const TRect& client) override;
    void Update() override;
    void SetCapture() override;
    void ReleaseCapture() override;

    // What the system asks of the window: to close (its close box, Alt+F4, a close request),
    // and whether the session may end (true lets it).
    void RequestClose();
    bool QueryEndSession();
    const FormWindowParams& Params() const { return FParams; }
    bool Visible() const { return FVisible; }
    bool Enabled() const { return FEnabled; }
    bool Maximized() const { return FMaximized; }
    std::optional<TColor> ColorKey() const { return FKey; }
    IFormHost& Host() const { return FHost; }
    // What the window shows at a screen point (its host's frame); nothing outside it.
    std::optional<TColor> PixelAt(TPoint screen) const;
    // Whether the window takes the mouse at a screen point: shown there, and not of its key.
    bool Hit(TPoint screen) const;
    // Pixels copied to the screen so far, and how many copies.
    long long PresentedPixels() const { return FPresentedPixels; }
    int Presents() const { return FPresents; }
    // The widths of the window's frame: Left, Top, Right, Bottom.
    TRect FrameWidths() const;

  private:
    HeadlessPlatform& FPlatform;
    IFormHost& FHost;
    FormWindowParams FParams;
    TRect FBounds;
    bool FVisible = false;
    bool FEnabled = true;
    bool FMaximized = false;
    std::optional<TColor> FKey;
    std::vector<TRect> FInvalid;
    long long FPresentedPixels = 0;
    int FPresents = 0;
};

} // namespace ui::headless
