/*
 * Implements a clickable panel that paints itself and turns raw mouse messages into enter, leave
 * and click calls on its host. HandleMessage gives mouse messages to Mouse and answers painting,
 * font, cursor and capture messages itself; the rest go to Default. FPressed links a press to its
 * release, and FTracking links the first move over the panel to the WM_MOUSELEAVE that ends the
 * visit.
 */
#include "PanelControl.h"

#include <string>

namespace ui::win32 {

namespace {

constexpr wchar_t kPanelClassName[] = L"TPanel";

} // namespace

PanelControl::PanelControl(IControlHost& host, const ControlParams& params, FontCache& fonts)
    : ChildControl(host, params.TabOrder, fonts),
      FBackground(CreateSolidBrush(params.Background & 0xFFFFFF)), FCursor(params.Cursor) {}

PanelControl::~PanelControl() {
    DeleteObject(FBackground);
}

std::unique_ptr<PanelControl> PanelControl::Create(HWND parent, IControlHost& host,
                                                   const ControlParams& params, FontCache& fonts) {
    // Without CS_DBLCLKS in the style, a fast second press arrives as an ordinary WM_LBUTTONDOWN,
    // so quick clicks each count.
    if (!RegisterWindowClass(kPanelClassName, 0, IDC_ARROW))
        return nullptr;
    std::unique_ptr<PanelControl> panel(new PanelControl(host, params, fonts));
    if (!panel->CreateChild(parent, params, WindowRequest(kPanelClassName, WS_CLIPSIBLINGS)))
        return nullptr;
    panel->SetFont(params.Font);
    return panel;
}

LRESULT PanelControl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (const auto mouse = DecodeMouseMessage(msg, wParam, lParam)) {
        Mouse(*mouse);
        return 0;
    }
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased; Paint fills the whole client area, so erasing first
        // would only flicker.
        return 1;
    case WM_SETFONT:
        FFont = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(Handle(), nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FFont);
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT)
            break;
        SetCursorShape(FCursor);
        return TRUE;
    case WM_MOUSELEAVE:
        // Windows' tracking ends with this message, so the flag is cleared to let the next move
        // request it again.
        FTracking = false;
        FHost.HostMouseLeave();
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture cancels the press, so a later release is no click.
        FPressed = false;
        return 0;
    default:
        break;
    }
    return Default(msg, wParam, lParam);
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
        // With the capture, the release reaches this window even when the pointer has left it.
        SetCapture(window);
        FPressed = true;
    } else if (mouse.Action == MouseAction::Up && mouse.Button == mbLeft) {
        RECT client{};
        GetClientRect(window, &client);
        // Decided before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears
        // FPressed.
        click = FPressed && PtInRect(&client, POINT{mouse.Point.X, mouse.Point.Y}) != FALSE;
        if (GetCapture() == window)
            ReleaseCapture();
        FPressed = false;
    }
    // The host hears of the release before the click that follows from it.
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
    // One character more than the length, for the terminator GetWindowTextW writes.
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
