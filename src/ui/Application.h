// The application object, the screen and the program's run: what the program's start-up and
// every form reach through the globals Application and Screen.
#pragma once

#include "Forms.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The text of an error as the program tells it: its own message, or for memory the system
// refused, kOutOfMemory.
std::string ErrorMessage(const std::exception& error);

class TApplication : public TComponent, private IApplicationHost {
  public:
    TApplication();
    ~TApplication() override;

    void Initialize() {}
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value);
    std::string ExeName() const;

    // Constructs a form of class T into `reference`, runs its create event, and makes the
    // first form created the main form.
    template <class T> void CreateForm(T*& reference) {
        auto form = std::make_unique<T>();
        reference = form.get();
        FForms.push_back(std::move(form));
        reference->ScaleForPPI(PixelsPerInch());
        reference->AfterConstruction();
        if (FMainForm == nullptr) {
            reference->HandleNeeded();
            FMainForm = reference;
        }
    }
    TForm* MainForm() const { return FMainForm; }
    // Every form, in the order of their creation.
    const std::vector<std::unique_ptr<TForm>>& Forms() const { return FForms; }
    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void Minimize();
    void Restore();
    // Destroys the forms, the one created last first.
    void DestroyForms();
    int PixelsPerInch() const;

    // Runs `handler` the way the platform dispatches an event: an error that escapes it is
    // shown in the error box and the program goes on.
    template <class F> void Guard(F&& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            HandleException(ErrorMessage(e));
        }
    }
    void HandleException(const std::string& message);
    void ShowException(const std::string& message);

  private:
    void HostMinimize() override;
    void HostRestore() override;
    void HostCloseRequested() override;
    void HostEndSession() override;

    std::string FTitle;
    std::vector<std::unique_ptr<TForm>> FForms;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FMinimized = false;
    bool FMainFormShown = false;
    std::vector<TForm*> FHiddenByMinimize;
};

class TScreen {
  public:
    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
};

extern TApplication* Application;
extern TScreen* Screen;

// The error text as the error box shows it: a full stop is added only when the text's last
// character sorts after ".".
std::string ErrorBoxText(const std::string& message);

namespace detail {
int RunProgram(IPlatform& platform, const std::function<void()>& body);
} // namespace detail

// Runs the program's start-up `body` on `platform`, then ends it: forms destroyed, leak report,
// exit code (1 when `body` failed outside an event handler). The end of the session ends the
// program the same way from inside its message, with exit code 0. The body is called through a
// reference, never copied, so its closure takes nothing from the program's counted heap.
template <class Body> int RunProgram(IPlatform& platform, Body&& body) {
    return detail::RunProgram(platform, std::ref(body));
}

} // namespace ui
