#include "FormWindow.h"

#include "MouseInput.h"
#include "Utf.h"

#include <algorithm>

namespace ui::win32 {

namespace {

RECT ToRect(const TRect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}
TRect FromRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

using SetLayeredWindowAttributesProc = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

// Looked up by name: Windows before 2000 has no layered windows, and the overlay then simply
// stays opaque.
SetLayeredWindowAttributesProc LayeredAttributes() {
    static const auto proc =
        User32Function<SetLayeredWindowAttributesProc>("SetLayeredWindowAttributes");
    return proc;
}

} // namespace

FormWindow* FormWindow::FFirst = nullptr;

FormWindow::FormWindow(IFormHost& host, bool toolWindow) : FHost(host), FToolWindow(toolWindow) {
    FNext = FFirst;
    if (FFirst)
        FFirst->FPrev = this;
    FFirst = this;
}

FormWindow::~FormWindow() {
    DestroyNative();
    if (FUpdateRegion)
        DeleteObject(FUpdateRegion);
    if (FBackground)
        DeleteObject(FBackground);
    if (FPrev)
        FPrev->FNext = FNext;
    else
        FFirst = FNext;
    if (FNext)
        FNext->FPrev = FPrev;
}

std::unique_ptr<FormWindow> FormWindow::Create(IFormHost& host, const FormWindowParams& params,
                                               HWND owner) {
    const std::wstring className = Widen(params.ClassName);
    if (!RegisterWindowClass(className.c_str(), CS_DBLCLKS, IDC_ARROW))
        return nullptr;
    std::unique_ptr<FormWindow> form(new FormWindow(host, params.ToolWindow));
    WindowRequest request(className.c_str(), WS_POPUP | WS_CLIPCHILDREN);
    request.Caption = Widen(params.Caption);
    request.Bounds = params.Bounds;
    request.Parent = owner;
    if (params.ToolWindow) {
        request.Style |= WS_CAPTION | WS_SYSMENU;
        request.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
    }
    if (!form->CreateNative(request))
        return nullptr;
    form->FUpdateRegion = CreateRectRgn(0, 0, 0, 0);
    form->FBackgroundColour = params.Background & 0xFFFFFF;
    form->FBackground = CreateSolidBrush(form->FBackgroundColour);
    if (params.StayOnTop)
        form->SetStayOnTop(true);
    form->FReady = true;
    return form;
}

// By the list, not by the window's user data: the windows asked about are any top-level
// windows, also those of other programs.
FormWindow* FormWindow::FromHandle(HWND handle) {
    for (FormWindow* form = FFirst; form; form = form->FNext)
        if (form->Handle() == handle)
            return form;
    return nullptr;
}

LRESULT FormWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!FReady)
        return Default(msg, wParam, lParam);
    if (const auto mouse = DecodeMouseMessage(msg, wParam, lParam)) {
        if (mouse->Action == MouseAction::Move && !FTrackingLeave) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Handle(), 0};
            FTrackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        FHost.HostMouse(mouse->Action, mouse->Button, mouse->Shift, mouse->Point);
        return 0;
    }
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        // What a paint would show: a themed child control asks for its surroundings through
        // exactly these two (DrawThemeParentBackground), with its device context moved to the
        // form's coordinates; before a paint of the form's own the copy is simply done twice.
        PaintInto(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // The check boxes stand on the form's own colour, in the window-text colour.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, FBackgroundColour);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(FBackground);
    }
    case WM_MOUSELEAVE:
        FTrackingLeave = false;
        FHost.HostMouseLeave();
        return 0;
    case WM_CAPTURECHANGED:
        if (!FReleasingCapture && reinterpret_cast<HWND>(lParam) != Handle())
            FHost.HostCaptureLost();
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == Handle() && LOWORD(lParam) == HTCLIENT &&
            SetCursorFromHost())
            return TRUE;
        break;
    case WM_MOVE:
        FHost.HostMoved();
        return 0;
    case WM_SIZE:
        FHost.HostResized();
        return 0;
    case WM_CLOSE:
        FHost.HostCloseRequested();
        return 0;
    case WM_QUERYENDSESSION:
        return FHost.HostQueryEndSession() ? TRUE : FALSE;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA)
            FHost.HostWorkAreaChanged();
        break;
    case WM_DPICHANGED:
        FHost.HostDpiChanged(LOWORD(wParam), FromRect(*reinterpret_cast<const RECT*>(lParam)));
        return 0;
    default:
        break;
    }
    return Default(msg, wParam, lParam);
}

// The cursor for the point where the mouse was when the message was sent.
bool FormWindow::SetCursorFromHost() {
    const TPoint screen = MessageCursorPos();
    POINT point{screen.X, screen.Y};
    if (!ScreenToClient(Handle(), &point))
        return false;
    SetCursorShape(FHost.HostCursorAt({point.x, point.y}));
    return true;
}

void FormWindow::Paint() {
    // The host composes what is pending first: the areas it composes join the update region
    // now and are copied by this paint, not by a second one.
    RECT pending{};
    GetUpdateRect(Handle(), &pending, FALSE);
    FHost.HostPaint(FromRect(pending));
    // The update region's own rectangles, when there are few, so that two small changes far
    // apart do not copy everything between them.
    constexpr DWORD kMaxRects = 16;
    struct {
        RGNDATAHEADER Header;
        RECT Rects[kMaxRects];
    } region{};
    DWORD count = 0;
    if (GetUpdateRgn(Handle(), FUpdateRegion, FALSE) > NULLREGION &&
        GetRegionData(FUpdateRegion, sizeof(region), reinterpret_cast<RGNDATA*>(&region)) != 0)
        count = std::min(region.Header.nCount, kMaxRects);
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(Handle(), &paint);
    if (count == 0) {
        region.Rects[0] = paint.rcPaint;
        count = 1;
    }
    const TBitmap& frame = FHost.HostSurface();
    for (DWORD i = 0; i < count; ++i)
        Copy(dc, frame, region.Rects[i]);
    EndPaint(Handle(), &paint);
}

void FormWindow::PaintInto(HDC dc) {
    RECT area{};
    if (GetClipBox(dc, &area) <= NULLREGION)
        GetClientRect(Handle(), &area);
    FHost.HostPaint(FromRect(area));
    Copy(dc, FHost.HostSurface(), area);
}

void FormWindow::Copy(HDC dc, const TBitmap& frame, const RECT& area) {
    const TRect r = FromRect(area).Intersect(TRect{0, 0, frame.Width(), frame.Height()});
    if (r.IsEmpty())
        return;
    if ((FSurface.Width() != frame.Width() || FSurface.Height() != frame.Height()) &&
        !FSurface.Resize(frame.Width(), frame.Height()))
        return;
    GdiFlush();
    for (int y = r.Top; y < r.Bottom; ++y) {
        const std::uint32_t* source = frame.Row(y) + r.Left;
        std::copy(source, source + r.Width(), FSurface.Row(y) + r.Left);
    }
    BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), FSurface.DC(), r.Left, r.Top, SRCCOPY);
}

void FormWindow::SetCaption(const std::string& caption) {
    SetWindowTextW(Handle(), Widen(caption).c_str());
}

void FormWindow::SetBounds(const TRect& outer) {
    SetWindowPos(Handle(), nullptr, outer.Left, outer.Top, outer.Width(), outer.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect FormWindow::Bounds() const {
    RECT r{};
    GetWindowRect(Handle(), &r);
    return FromRect(r);
}

TRect FormWindow::ClientRect() const {
    RECT r{};
    GetClientRect(Handle(), &r);
    MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return FromRect(r);
}

// The frame for the window's own resolution, which with per-monitor awareness can differ from the
// system's.
void FormWindow::SetClientSize(int width, int height) {
    RECT r{0, 0, width, height};
    AdjustWindowRectForDpi(r, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)),
                           WindowDpi(Handle()));
    SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetStayOnTop(bool on) {
    SetWindowPos(Handle(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool FormWindow::SetColorKey(TColor key) {
    const SetLayeredWindowAttributesProc setAttributes = LayeredAttributes();
    if (!setAttributes)
        return false;
    SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
    return setAttributes(Handle(), key & 0xFFFFFF, 255, LWA_COLORKEY) != FALSE;
}

// A form shown with activation also comes to the front of its band, whatever the activation
// itself does to the stacking order.
void FormWindow::Show(bool activate) {
    ShowWindow(Handle(), FMaximized ? SW_SHOWMAXIMIZED : activate ? SW_SHOW : SW_SHOWNA);
    if (activate)
        SetWindowPos(Handle(), TopOfBand(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void FormWindow::SetEnabled(bool enabled) {
    EnableWindow(Handle(), enabled ? TRUE : FALSE);
}

void FormWindow::BringToFront() {
    SetWindowPos(Handle(), TopOfBand(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The front of the window's band: HWND_TOPMOST for a topmost window. (Under Wine, HWND_TOP on a
// window that another owns, as the application window owns the forms, moves nothing.)
HWND FormWindow::TopOfBand() const {
    return (GetWindowLongW(Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? HWND_TOPMOST : HWND_TOP;
}

void FormWindow::Hide() {
    ShowWindow(Handle(), SW_HIDE);
}

void FormWindow::SetMaximized(bool on) {
    FMaximized = on;
}

void FormWindow::Invalidate(const TRect& client) {
    const RECT r = ToRect(client);
    InvalidateRect(Handle(), &r, FALSE);
}

void FormWindow::Update() {
    UpdateWindow(Handle());
}

void FormWindow::SetCapture() {
    if (GetCapture() != Handle())
        ::SetCapture(Handle());
}

void FormWindow::ReleaseCapture() {
    if (GetCapture() != Handle())
        return;
    FReleasingCapture = true;
    ::ReleaseCapture();
    FReleasingCapture = false;
}

} // namespace ui::win32
