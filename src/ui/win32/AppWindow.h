// The application's own window. It is never seen, but it owns both forms and carries the
// task-bar entry (the title and the MAINICON icon), so minimising and restoring from the task
// bar, closing it, and the end of the session all come here and go up to IApplicationHost.
#pragma once

#include "NativeWindow.h"

namespace ui::win32 {

class AppWindow final : public NativeWindow {
  public:
    // Shown (to the task bar only) and without a host yet. nullptr when Windows refuses the
    // window.
    static std::unique_ptr<AppWindow> Create();
    ~AppWindow() override;

    void SetHost(IApplicationHost* host) { FHost = host; }
    void SetTitle(const std::string& title);
    void SetMinimized(bool minimized);

  private:
    AppWindow() = default;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void SetIcons();

    IApplicationHost* FHost = nullptr;
    HICON FBigIcon = nullptr;
    HICON FSmallIcon = nullptr;
};

} // namespace ui::win32
