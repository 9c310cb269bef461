#include "Application.h"

#include "GlyphCache.h"
#include "ModalDialog.h"
#include "Runtime.h"

#include <cstdlib>
#include <new>

namespace ui {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

TScreen gScreen;
// The application that RunProgram made, while the program runs.
std::unique_ptr<TApplication> gRunning;

// The end of a run: the forms go, the one created last first, then the application object;
// then what the platform keeps for the run, and last the leak report, where it can mean
// anything.
void EndProgram(IPlatform& platform, bool reportLeaks) {
    if (gRunning) {
        gRunning->DestroyForms();
        gRunning.reset();
    }
    Application = nullptr;
    Screen = nullptr;
    ClearGlyphCache();
    if (reportLeaks && ReportMemoryLeaksOnShutdown)
        platform.ReportMemoryLeaks();
    InstallPlatform(nullptr);
}

} // namespace

// ---- TApplication -----------------------------------------------------------------------

TApplication::TApplication() {
    Platform().SetApplicationHost(this);
}

TApplication::~TApplication() {
    DestroyForms();
    Platform().SetApplicationHost(nullptr);
}

void TApplication::SetTitle(const std::string& value) {
    FTitle = value;
    Platform().SetApplicationTitle(value);
}

std::string TApplication::ExeName() const {
    return Platform().ExeName();
}

int TApplication::PixelsPerInch() const {
    return Platform().PixelsPerInch();
}

void TApplication::Run() {
    if (FMainForm != nullptr) {
        switch (Platform().StartupShowCommand()) {
        case ShowCommand::Maximized:
            FMainForm->SetWindowState(wsMaximized);
            break;
        case ShowCommand::MinimizedNoActivate:
            FMainForm->SetWindowState(wsMinimized);
            break;
        case ShowCommand::Normal:
            break;
        }
        if (FMainForm->WindowState() == wsMinimized) {
            Minimize();
        } else {
            FMainFormShown = true;
            Guard([&] { FMainForm->Show(); });
        }
    }
    if (!FTerminated)
        Platform().RunMessageLoop();
}

void TApplication::Terminate() {
    if (FTerminated)
        return;
    FTerminated = true;
    Platform().PostQuit(0);
}

void TApplication::Minimize() {
    if (FMinimized)
        return;
    FMinimized = true;
    FHiddenByMinimize.clear();
    for (auto& f : FForms) {
        if (f->Visible()) {
            FHiddenByMinimize.push_back(f.get());
            f->Peer()->Hide();
        }
    }
    Platform().SetApplicationMinimized(true);
}

void TApplication::Restore() {
    if (!FMinimized)
        return;
    FMinimized = false;
    Platform().SetApplicationMinimized(false);
    if (!FMainFormShown && FMainForm != nullptr) {
        FMainFormShown = true;
        FMainForm->SetWindowState(wsNormal);
        Guard([&] { FMainForm->Show(); });
        return;
    }
    for (TForm* f : FHiddenByMinimize)
        f->Peer()->Show(false);
    FHiddenByMinimize.clear();
}

void TApplication::DestroyForms() {
    while (!FForms.empty())
        FForms.pop_back();
    FMainForm = nullptr;
}

void TApplication::HandleException(const std::string& message) {
    for (auto& f : FForms)
        f->CancelCapture();
    ShowException(message);
}

std::string ErrorMessage(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return kOutOfMemory;
    return error.what();
}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void TApplication::ShowException(const std::string& message) {
    const ModalDialogScope modal;
    Platform().ErrorBox(FTitle, ErrorBoxText(message), false);
}

void TApplication::HostMinimize() {
    Minimize();
}
void TApplication::HostRestore() {
    Restore();
}

void TApplication::HostCloseRequested() {
    if (FMainForm != nullptr)
        Guard([&] { FMainForm->Close(); });
}

// The session ends now: the program ends from inside this message, with its usual end and exit
// code 0. The application object goes too (this one, if RunProgram made it), so the leak report
// sees only what the program itself left allocated.
//
// With a modal dialog open, the message comes from the dialog's own loop: the handler that opened
// the dialog, and the toolkit's call below it, still hold what they allocated. That is no leak,
// and it cannot be given back from here: those calls lie beneath the system's dialog loop, which
// no exception may cross, and the session does not wait for them to return. So the report is left
// out then; a box would only hold up the end of the session that the user asked for.
void TApplication::HostEndSession() {
    if (gRunning.get() != this)
        return;
    EndProgram(Platform(), !ModalDialogScope::AnyOpen());
    std::exit(0);
}

// ---- TScreen ----------------------------------------------------------------------------

int TScreen::Width() const {
    return Platform().ScreenWidth();
}
int TScreen::Height() const {
    return Platform().ScreenHeight();
}
TRect TScreen::WorkAreaRect() const {
    return Platform().WorkArea();
}

// ---- The program's run ------------------------------------------------------------------

int detail::RunProgram(IPlatform& platform, const std::function<void()>& body) {
    InstallPlatform(&platform);
    gRunning = std::make_unique<TApplication>();
    Application = gRunning.get();
    Screen = &gScreen;
    int exitCode = 0;
    try {
        body();
    } catch (const std::exception& e) {
        platform.ErrorBox("アプリケーション エラー", ErrorMessage(e), true);
        exitCode = 1;
    }
    EndProgram(platform, true);
    return exitCode;
}

} // namespace ui
