// The application's own window. It is never seen, but it owns both forms and carries the
// task-bar entry (the title and the MAINICON icon), so minimising and restoring from the task
// bar, closing it, and the end of the session all come here and go up to IApplicationHost.
#pragma once

#include "Win32Api.h"

namespace ui::win32 {

class AppWindow {
  public:
    AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;
    ~AppWindow();

    HWND Handle() const { return FHandle; }
    void SetHost(IApplicationHost* host) { FHost = host; }
    void SetTitle(const std::string& title);
    void SetMinimized(bool minimized);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND FHandle = nullptr;
    IApplicationHost* FHost = nullptr;
};

} // namespace ui::win32
