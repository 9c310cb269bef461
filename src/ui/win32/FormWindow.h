// A form's native window. The toolkit composes each form into a frame of its own and this
// window only copies the rectangles Windows asks for, so painting is one blit. The messages the
// toolkit cares about go up through IFormHost; everything else gets Windows' own handling.
// Live form windows are kept in a list, so that the platform can tell the forms' windows among
// all others.
#pragma once

#include "NativeWindow.h"
#include "TopDownDib.h"

namespace ui::win32 {

class FormWindow final : public IFormPeer, public NativeWindow {
  public:
    // Created hidden, owned by `owner` (the application window), so it has no task-bar entry of
    // its own. nullptr when Windows refuses the window.
    static std::unique_ptr<FormWindow> Create(IFormHost& host, const FormWindowParams& params,
                                              HWND owner);
    ~FormWindow() override;

    bool IsToolWindow() const { return FToolWindow; }
    // The form window whose handle this is, or nullptr.
    static FormWindow* FromHandle(HWND handle);

    void SetCaption(const std::string& caption) override;
    void SetBounds(const TRect& outer) override;
    TRect Bounds() const override;
    TRect ClientRect() const override;
    void SetClientSize(int width, int height) override;
    void SetStayOnTop(bool on) override;
    void SetEnabled(bool enabled) override;
    bool SetColorKey(TColor key) override;
    void Show(bool activate) override;
    void Hide() override;
    void BringToFront() override;
    void SetMaximized(bool on) override;
    void Invalidate(const TRect& client) override;
    void Update() override;
    void SetCapture() override;
    void ReleaseCapture() override;

  private:
    FormWindow(IFormHost& host, bool toolWindow);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint();
    HWND TopOfBand() const;
    // Copies the frame into `dc` where it may draw (its clip box), composing what is pending.
    void PaintInto(HDC dc);
    void Copy(HDC dc, const TBitmap& frame, const RECT& area);
    bool SetCursorFromHost();

    IFormHost& FHost;
    bool FToolWindow;
    // The host hears nothing until Create is done: CreateWindowEx already sends WM_MOVE and
    // WM_SIZE.
    bool FReady = false;
    bool FMaximized = false;
    bool FReleasingCapture = false;
    // Windows reports the mouse leaving the client area once asked to, and forgets the request
    // when it does.
    bool FTrackingLeave = false;
    HRGN FUpdateRegion = nullptr;
    COLORREF FBackgroundColour = 0;
    HBRUSH FBackground = nullptr;
    // As large as the frame: changed rows are copied into it and blitted from it.
    TopDownDib FSurface;
    FormWindow* FNext = nullptr;
    FormWindow* FPrev = nullptr;
    static FormWindow* FFirst;
};

} // namespace ui::win32
