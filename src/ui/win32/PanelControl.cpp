#include "PanelControl.h"

#include "MouseInput.h"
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
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT)
            break;
        SetCursor(LoadCursorW(nullptr, FCursor == crHandPoint ? IDC_HAND : IDC_ARROW));
        return TRUE;
    case WM_MOUSEMOVE:
        if (!FTracking) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
            FTracking = TrackMouseEvent(&track) != FALSE;
            FHost.HostMouseEnter();
        }
        ReportMouse(MouseAction::Move, mbLeft, wParam, lParam);
        return 0;
    case WM_MOUSELEAVE:
        FTracking = false;
        FHost.HostMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture(window);
        ReportMouse(MouseAction::Down, mbLeft, wParam, lParam,
                    msg == WM_LBUTTONDBLCLK ? ssDouble : 0);
        return 0;
    case WM_RBUTTONDOWN:
        ReportMouse(MouseAction::Down, mbRight, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        ReportMouse(MouseAction::Down, mbMiddle, wParam, lParam);
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() == window)
            ReleaseCapture();
        RECT client{};
        GetClientRect(window, &client);
        const TPoint at = PointFromLParam(lParam);
        const bool inside = PtInRect(&client, POINT{at.X, at.Y}) != FALSE;
        ReportMouse(MouseAction::Up, mbLeft, wParam, lParam);
        if (inside)
            FHost.HostClick();
        return 0;
    }
    case WM_RBUTTONUP:
        ReportMouse(MouseAction::Up, mbRight, wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        ReportMouse(MouseAction::Up, mbMiddle, wParam, lParam);
        return 0;
    case WM_NCDESTROY:
        Detach();
        return DefWindowProcW(window, msg, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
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
