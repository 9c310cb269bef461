/*
 * Implements the toolkit's platform with Win32 calls: requests for windows, controls, timers and
 * dialogs go to the backend's own classes, and queries mostly go straight to the system. Create
 * makes the application window first, because its handle is passed on to every form made here.
 * RunMessageLoop then dispatches messages until the WM_QUIT that PostQuit posts. Check boxes and
 * rendered text share one font cache, which ReportMemoryLeaks empties at the end, after dropping
 * the text renderer that holds a reference to it.
 */
#include "Win32Platform.h"

#include "CheckBoxControl.h"
#include "ColorDialog.h"
#include "FormWindow.h"
#include "MessageDialog.h"
#include "TimerWindow.h"
#include "Utf.h"
#include "Win32Backend.h"
#include "ui/LeakCounter.h"
#include "ui/LeakReport.h"

#include <algorithm>

namespace ui::win32 {

std::unique_ptr<Win32Platform> Win32Platform::Create() {
    std::unique_ptr<AppWindow> app = AppWindow::Create();
    if (!app)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Win32Platform>(new Win32Platform(std::move(app)));
}

Win32Platform::Win32Platform(std::unique_ptr<AppWindow> app) : FApp(std::move(app)) {}

void Win32Platform::SetApplicationHost(IApplicationHost* host) {
    FApp->SetHost(host);
}

void Win32Platform::SetApplicationTitle(const std::string& title) {
    FApp->SetTitle(title);
}

ShowCommand Win32Platform::StartupShowCommand() {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    // Without this flag wShowWindow carries no request and must not be read.
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return ShowCommand::Normal;
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return ShowCommand::Maximized;
    case SW_SHOWMINNOACTIVE:
        return ShowCommand::MinimizedNoActivate;
    // Any other request, SW_HIDE included, shows the program normally.
    default:
        return ShowCommand::Normal;
    }
}

void Win32Platform::SetApplicationMinimized(bool minimized) {
    FApp->SetMinimized(minimized);
}

void Win32Platform::RunMessageLoop() {
    MSG msg{};
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; comparing with 0 ends the loop on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Tool windows get the dialog keys: Tab between the check boxes, space to toggle. Only
        // keys are looked at: under Wine finding a window's root is a server round trip, which
        // the overlay's timer message would otherwise pay 100 times a second.
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.hwnd) {
            const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
            const FormWindow* form = root ? FormWindow::FromHandle(root) : nullptr;
            // When IsDialogMessageW returns true it has already processed the message; dispatching
            // it again would deliver the key twice.
            if (form && form->IsToolWindow() && IsDialogMessageW(root, &msg))
                continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Win32Platform::PostQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

std::unique_ptr<IFormPeer> Win32Platform::CreateFormWindow(IFormHost& host,
                                                           const FormWindowParams& params) {
    return FormWindow::Create(host, params, FApp->Handle());
}

std::unique_ptr<ICheckBoxPeer> Win32Platform::CreateCheckBox(IFormPeer& parent, ICheckBoxHost& host,
                                                             const CheckBoxParams& params) {
    // The cast is unchecked: the parent must be a form that CreateFormWindow made.
    return CheckBoxControl::Create(static_cast<FormWindow&>(parent).Handle(), host, params, FFonts);
}

std::unique_ptr<ITimerPeer> Win32Platform::CreateTimer(unsigned intervalMs,
                                                       std::function<void()> onTick) {
    return TimerWindow::Create(intervalMs, std::move(onTick));
}

std::vector<IFormPeer*> Win32Platform::FormStack() {
    std::vector<IFormPeer*> stack;
    // Walks the desktop's top-level windows down the z-order, so the front form comes first in the
    // result. Windows for which FromHandle gives no form are skipped, as are hidden forms.
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (FormWindow* form = FormWindow::FromHandle(window); form && IsWindowVisible(window))
            stack.push_back(form);
    return stack;
}

IFormPeer* Win32Platform::ActiveForm() {
    // GetActiveWindow sees only the calling thread's windows, so the result is nullptr while
    // another program is active.
    const HWND active = GetActiveWindow();
    return active ? FormWindow::FromHandle(active) : nullptr;
}

TPoint Win32Platform::CursorPos() {
    POINT point{};
    GetCursorPos(&point);
    return {point.x, point.y};
}

int Win32Platform::ScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

int Win32Platform::ScreenHeight() {
    return GetSystemMetrics(SM_CYSCREEN);
}

TRect Win32Platform::WorkArea() {
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        return {0, 0, ScreenWidth(), ScreenHeight()};
    return {area.left, area.top, area.right, area.bottom};
}

TColor Win32Platform::SystemColor(ColorRole role) {
    switch (role) {
    case ColorRole::WindowText:
        return GetSysColor(COLOR_WINDOWTEXT);
    case ColorRole::ButtonHighlight:
        return GetSysColor(COLOR_BTNHIGHLIGHT);
    case ColorRole::ButtonShadow:
        return GetSysColor(COLOR_BTNSHADOW);
    // Leaves the switch for the shared return below, which also gives any value without a case the
    // button face colour.
    case ColorRole::ButtonFace:
        break;
    }
    return GetSysColor(COLOR_BTNFACE);
}

int Win32Platform::PixelsPerInch() {
    // Looked up by name: it exists from Windows 10 1607 on; before, the screen DC says the same.
    static const auto getDpiForSystem = User32Function<UINT(WINAPI*)()>("GetDpiForSystem");
    if (getDpiForSystem)
        return static_cast<int>(getDpiForSystem());
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

std::optional<TextMask> Win32Platform::RenderText(const FontSpec& font, std::string_view utf8) {
    // Made on first use; a call after ReportMemoryLeaks would make a new one.
    if (!FText)
        FText = std::make_unique<TextRenderer>(FFonts);
    return FText->Render(font, utf8);
}

bool Win32Platform::PickColor(TColor& color, std::array<TColor, 16>& customColors) {
    return ColorDialog::Run(GetActiveWindow(), color, customColors);
}

int Win32Platform::MessageDialog(const MessageDialogParams& params) {
    // The qualification is needed: inside this method a bare MessageDialog names the method
    // itself, not the class.
    return win32::MessageDialog(params).Run(GetActiveWindow());
}

void Win32Platform::ErrorBox(const std::string& caption, const std::string& text, bool taskModal) {
    // MB_TASKMODAL disables the thread's top-level windows only when the box has no owner, hence
    // the null handle.
    const HWND owner = taskModal ? nullptr : GetActiveWindow();
    MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(),
                MB_ICONSTOP | MB_OK | (taskModal ? MB_TASKMODAL : 0));
}

std::string Win32Platform::ExeName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut off and the buffer's size returned, so only a smaller
        // length proves it whole. The buffer grows from 260 to 520 to 1040 characters until it
        // fits. A failure returns 0 and ends as an empty string.
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

// The wide API reads the file's version structure as it stands (texts in UTF-16); its buffer
// holds room for conversions behind the structure, whose first word gives its length.
std::vector<std::uint8_t> Win32Platform::FileVersionResource(const std::string& path) {
    const std::wstring file = Widen(path);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    // Zero means that there is no version information to read; at least two bytes are needed for
    // the length word taken below.
    if (size < sizeof(WORD))
        return {};
    std::vector<std::uint8_t> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data()))
        return {};
    // The length is little-endian: bytes 0x34 and 0x03 give 0x0334, or 820. The minimum below
    // keeps a larger stated length from extending the data past what was read.
    const std::size_t length = data[0] | static_cast<std::size_t>(data[1]) << 8;
    data.resize(std::min<std::size_t>(length, size));
    return data;
}

void Win32Platform::ReportMemoryLeaks() {
    // What the platform itself keeps for the program's whole run goes first, so that only the
    // program's own blocks are left to count.
    FText.reset();
    FFonts.Clear();
    const std::string report = LeakReportText(LeakCounter::Finish());
    if (report.empty())
        return;
    MessageBoxW(nullptr, Widen(report).c_str(), Widen(kLeakReportCaption).c_str(),
                MB_ICONSTOP | MB_OK | MB_TASKMODAL);
}

} // namespace ui::win32

// Defined by its qualified name, so the compiler insists on a matching declaration in the
// namespace, the one in Win32Backend.h.
std::unique_ptr<ui::IPlatform> ui::win32::CreateWin32Platform() {
    return Win32Platform::Create();
}
