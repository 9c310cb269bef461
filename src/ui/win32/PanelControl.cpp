#include "PanelControl.h"

#include "Utf.h"

#include <string>

namespace ui::win32 {

namespace {

constexpr wchar_t PanelClassName[] = L"TPanel";

bool RegisterPanelClass(WNDPROC procedure) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, PanelClassName, &existing))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = PanelClassName;
    return RegisterClassExW(&windowClass) != 0;
}

} // namespace

PanelControl::PanelControl(IControlHost& host, const ControlParams& params, HFONT font)
    : ChildControl(host, params.TabOrder),
      FBackground(CreateSolidBrush(params.Background & 0xFFFFFF)), FFont(font),
      FCursor(params.Cursor) {}

PanelControl::~PanelControl() {
    DeleteObject(FBackground);
}

std::unique_ptr<PanelControl> PanelControl::Create(HWND parent, IControlHost& host,
                                                   const ControlParams& params, HFONT font) {
    if (!RegisterPanelClass(WindowProc))
        return nullptr;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (params.Visible)
        style |= WS_VISIBLE;
    const TRect& b = params.Bounds;
    const HWND handle =
        CreateWindowExW(0, PanelClassName, Widen(params.Caption).c_str(), style, b.Left, b.Top,
                        b.Width(), b.Height(), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle)
        return nullptr;
    std::unique_ptr<PanelControl> panel(new PanelControl(host, params, font));
    panel->Attach(handle);
    return panel;
}

LRESULT CALLBACK PanelControl::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* panel = static_cast<PanelControl*>(FromHandle(window));
    if (!panel)
        return DefWindowProcW(window, msg, wParam, lParam);
    return panel->HandleMessage(msg, wParam, lParam);
}

LRESULT PanelControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND window = Handle();
    if (const auto mouse = DecodeMouseMessage(msg, wParam, lParam)) {
        Mouse(*mouse);
        return 0;
    }
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT)
            break;
        SetCursorShape(FCursor);
        return TRUE;
    case WM_MOUSELEAVE:
        FTracking = false;
        FHost.HostMouseLeave();
        return 0;
    case WM_CAPTURECHANGED:
        FPressed = false;
        return 0;
    case WM_NCDESTROY:
        Detach();
        return DefWindowProcW(window, msg, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

// A click is a left press and a left release both over the panel, as a button's: a release
// that merely ends over it (pressed elsewhere, or after the capture was lost) is no click.
void PanelControl::Mouse(const MouseMessage& mouse) {
    const HWND window = Handle();
    bool click = false;
    if (mouse.Action == MouseAction::Move && !FTracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        FTracking = TrackMouseEvent(&track) != FALSE;
        FHost.HostMouseEnter();
    } else if (mouse.Action == MouseAction::Down && mouse.Button == mbLeft) {
        SetCapture(window);
        FPressed = true;
    } else if (mouse.Action == MouseAction::Up && mouse.Button == mbLeft) {
        RECT client{};
        GetClientRect(window, &client);
        click = FPressed && PtInRect(&client, POINT{mouse.Point.X, mouse.Point.Y}) != FALSE;
        if (GetCapture() == window)
            ReleaseCapture();
        FPressed = false;
    }
    ReportMouse(mouse);
    if (click)
        FHost.HostClick();
}

void PanelControl::Paint() {
    const HWND window = Handle();
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, FBackground);
    if (FBevel == Bevel::Raised)
        DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
    const int length = GetWindowTextLengthW(window);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, caption.data(), length + 1);
    const HGDIOBJ previous = SelectObject(dc, FFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, caption.c_str(), length, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, previous);
    EndPaint(window, &paint);
}

void PanelControl::SetBevelInner(Bevel bevel) {
    if (bevel == FBevel)
        return;
    FBevel = bevel;
    InvalidateRect(Handle(), nullptr, FALSE);
}

} // namespace ui::win32
