#include "Forms.h"

#include "Application.h"
#include "Runtime.h"

#include <cstdlib>

namespace ui {

namespace {

#ifdef QUORVEL_FULL_COMPOSE
constexpr bool kFullCompose = true;
#else
constexpr bool kFullCompose = false;
#endif

} // namespace

// ---- TForm ------------------------------------------------------------------------------

TForm::TForm() : FComposeEverything(kFullCompose) {
    WindowProc = [this](TMessage& m) { WndProc(m); };
}

// The controls go before the window they stand in, as children go before their parent; nothing
// the window reports meanwhile reaches a control that is gone.
TForm::~TForm() {
    FCaptureControl = nullptr;
    FPressed = nullptr;
    FEntered = nullptr;
    FZOrder.clear();
    FOwned.clear();
    FPeer.reset();
}

void TForm::SetCaption(const std::string& value) {
    FCaption = value;
    if (FPeer)
        FPeer->SetCaption(value);
}

void TForm::SetColor(TColor value) {
    FColor = value;
    FCompositor.Forget();
    FPaintPending = true;
}

void TForm::SetTransparentColor(bool value) {
    FTransparentColor = value;
    FCompositor.Forget();
    if (FPeer && value)
        FPeer->SetColorKey(ColorToRGB(FTransparentColorValue));
}

void TForm::SetTransparentColorValue(TColor value) {
    FTransparentColorValue = value;
    FCompositor.Forget();
    if (FPeer && FTransparentColor)
        FPeer->SetColorKey(ColorToRGB(value));
}

void TForm::SetFormStyle(TFormStyle value) {
    FFormStyle = value;
    if (FPeer)
        FPeer->SetStayOnTop(value == fsStayOnTop);
}

void TForm::SetAlign(TAlign value) {
    FAlign = value;
    if (value == alClient && FVisible)
        AlignToWorkArea();
}

void TForm::SetLeft(int value) {
    if (FPeer) {
        const TRect b = FPeer->Bounds();
        FPeer->SetBounds(TRect::FromSize(value, b.Top, b.Width(), b.Height()));
    } else {
        FBounds = TRect::FromSize(value, FBounds.Top, FBounds.Width(), FBounds.Height());
    }
}

void TForm::SetTop(int value) {
    if (FPeer) {
        const TRect b = FPeer->Bounds();
        FPeer->SetBounds(TRect::FromSize(b.Left, value, b.Width(), b.Height()));
    } else {
        FBounds = TRect::FromSize(FBounds.Left, value, FBounds.Width(), FBounds.Height());
    }
}

// A scaled form remembers its client size at 96 pixels per inch too, so that it scales to any
// other resolution from there, not from a size already rounded for another one.
void TForm::SetClientWidth(int value) {
    HandleNeeded();
    FPeer->SetClientSize(value, FClientHeight);
    UpdateBoundsFromPeer();
    FLayoutClientSize.X = MulDiv(value, 96, FPixelsPerInch);
}

void TForm::SetClientHeight(int value) {
    HandleNeeded();
    FPeer->SetClientSize(FClientWidth, value);
    UpdateBoundsFromPeer();
    FLayoutClientSize.Y = MulDiv(value, 96, FPixelsPerInch);
}

TPoint TForm::ClientToScreen(TPoint p) const {
    const TPoint origin = FPeer ? TPoint{FPeer->ClientRect().Left, FPeer->ClientRect().Top}
                                : TPoint{FBounds.Left, FBounds.Top};
    return {p.X + origin.X, p.Y + origin.Y};
}

TPoint TForm::ScreenToClient(TPoint p) const {
    const TPoint origin = ClientToScreen({0, 0});
    return {p.X - origin.X, p.Y - origin.Y};
}

void TForm::HandleNeeded() {
    if (FPeer)
        return;
    FormWindowParams params;
    params.ClassName = ClassName();
    params.Caption = FCaption;
    params.ToolWindow = FBorderStyle == bsToolWindow;
    params.StayOnTop = FFormStyle == fsStayOnTop;
    params.Bounds = FAlign == alClient ? Platform().WorkArea() : FBounds;
    params.Background = ColorToRGB(FColor);
    FPeer = Platform().CreateFormWindow(*this, params);
    if (!FPeer)
        throw EOutOfResources(kWindowRefused);
    if (FTransparentColor)
        FPeer->SetColorKey(ColorToRGB(FTransparentColorValue));
    UpdateBoundsFromPeer();
    for (TControl* c : FZOrder) {
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->CreatePeer(*FPeer);
    }
}

void TForm::UpdateBoundsFromPeer() {
    if (!FPeer)
        return;
    FBounds = FPeer->Bounds();
    const TRect client = FPeer->ClientRect();
    if (client.Width() != FClientWidth || client.Height() != FClientHeight) {
        FClientWidth = client.Width();
        FClientHeight = client.Height();
        AlignChildren();
    }
}

void TForm::AlignChildren() {
    for (TControl* c : FZOrder) {
        if (c->Align() == alClient)
            c->SetBounds(0, 0, FClientWidth, FClientHeight);
    }
    FCompositor.Forget();
    FPaintPending = true;
}

void TForm::AlignToWorkArea() {
    if (!FPeer || FWindowState == wsMinimized)
        return;
    FPeer->SetBounds(Platform().WorkArea());
    UpdateBoundsFromPeer();
}

int TForm::ScaleValue(int value) const {
    return MulDiv(value, FPixelsPerInch, 96);
}

void TForm::ScaleForPPI(int pixelsPerInch) {
    if (!FLayoutScaled) {
        FLayoutScaled = true;
        FLayoutFontHeight = Font.Height;
    }
    if (!Scaled || pixelsPerInch <= 0 || pixelsPerInch == FPixelsPerInch)
        return;
    FPixelsPerInch = pixelsPerInch;
    Font.Height = ScaleValue(FLayoutFontHeight);
    for (TControl* c : FZOrder)
        c->ScaleForPPI(pixelsPerInch);
}

void TForm::AfterConstruction() {
    Application->Guard([&] {
        if (OnCreate)
            OnCreate(this);
    });
}

void TForm::Show() {
    if (FVisible) {
        if (FPeer)
            FPeer->Show(true);
        return;
    }
    HandleNeeded();
    FVisible = true;
    // An error in the show handler is reported, and the form is shown all the same.
    Application->Guard([&] {
        if (OnShow)
            OnShow(this);
    });
    if (FWindowState == wsMaximized)
        FPeer->SetMaximized(true);
    FPaintPending = true;
    FPeer->Show(true);
    if (FAlign == alClient)
        AlignToWorkArea();
}

void TForm::Hide() {
    if (!FVisible)
        return;
    FVisible = false;
    if (FPeer)
        FPeer->Hide();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_MOVE:
    case WM_SIZE:
        UpdateBoundsFromPeer();
        break;
    case WM_CLOSE:
        Close();
        break;
    case WM_QUERYENDSESSION:
        message.Result = CloseQuery() ? 1 : 0;
        break;
    case WM_SETTINGCHANGE:
        if (message.WParam == SPI_SETWORKAREA && FAlign == alClient && FVisible)
            AlignToWorkArea();
        break;
    case WM_DPICHANGED: {
        // The layout scales to the new resolution and the window goes where the system suggests,
        // its client area scaled from the layout's (a form aligned to the work area stays
        // aligned to it).
        ScaleForPPI(static_cast<int>(message.WParam & 0xFFFF));
        if (FAlign == alClient) {
            if (FVisible)
                AlignToWorkArea();
            break;
        }
        if (!FPeer || !Scaled)
            break;
        const TRect& suggested = *reinterpret_cast<const TRect*>(message.LParam);
        const TRect now = FPeer->Bounds();
        FPeer->SetBounds(TRect::FromSize(suggested.Left, suggested.Top, now.Width(), now.Height()));
        if (FLayoutClientSize.X > 0 && FLayoutClientSize.Y > 0)
            FPeer->SetClientSize(ScaleValue(FLayoutClientSize.X), ScaleValue(FLayoutClientSize.Y));
        else
            FPeer->SetBounds(suggested);
        UpdateBoundsFromPeer();
        break;
    }
    default:
        break;
    }
}

// What the window reports reaches the form as the message the program's own handler would see
// on Windows, so that a replaced WindowProc sees and chains it there as well.
TMessage TForm::Dispatch(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
    TMessage message{msg, wParam, lParam, 0};
    Application->Guard([&] { WindowProc(message); });
    return message;
}

void TForm::HostMoved() {
    const TPoint origin = ClientToScreen({0, 0});
    Dispatch(WM_MOVE, 0, MakeLParam(origin.X, origin.Y));
}

void TForm::HostResized() {
    const TRect client = FPeer->ClientRect();
    Dispatch(WM_SIZE, SIZE_RESTORED, MakeLParam(client.Width(), client.Height()));
}

void TForm::HostCloseRequested() {
    Dispatch(WM_CLOSE);
}

bool TForm::HostQueryEndSession() {
    return Dispatch(WM_QUERYENDSESSION).Result != 0;
}

void TForm::HostWorkAreaChanged() {
    Dispatch(WM_SETTINGCHANGE, SPI_SETWORKAREA);
}

void TForm::HostDpiChanged(int pixelsPerInch, const TRect& suggested) {
    TRect rect = suggested;
    Dispatch(WM_DPICHANGED, MakeWParam(pixelsPerInch, pixelsPerInch),
             reinterpret_cast<std::intptr_t>(&rect));
}

void TForm::BringControlToFront(TControl& control) {
    auto it = std::find(FZOrder.begin(), FZOrder.end(), &control);
    if (it == FZOrder.end() || it + 1 == FZOrder.end())
        return;
    FZOrder.erase(it);
    FZOrder.push_back(&control);
    ControlChanged(control, control.BoundsRect());
}

void TForm::ControlChanged(TControl&, const TRect& oldBounds) {
    FPaintPending = true;
    if (FPeer && !oldBounds.IsEmpty())
        FPeer->Invalidate(oldBounds.Intersect(ClientRect()));
}

// ---- Mouse ------------------------------------------------------------------------------

TControl* TForm::ControlAt(TPoint client) const {
    for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && dynamic_cast<TGraphicControl*>(c) != nullptr &&
            c->BoundsRect().Contains(client))
            return c;
    }
    return nullptr;
}

// A left press captures the mouse for the control it lands on: until the left release every move
// and the release go to that control, wherever the mouse is. The release ends the capture before
// its handler runs, and is that control's click when it comes over the control. The other buttons
// capture nothing. The second press of a double click is a press like any other.
void TForm::HostMouse(MouseAction action, TMouseButton button, TShiftState shift, TPoint client) {
    FLastMouse = client;
    HoverOver(ControlAt(client));
    TControl* target = FCaptureControl != nullptr ? FCaptureControl : ControlAt(client);
    if (target == nullptr)
        return;
    const TPoint local{client.X - target->Left(), client.Y - target->Top()};
    bool click = false;
    if (button == mbLeft && action == MouseAction::Down) {
        FCaptureControl = target;
        FPressed = target;
        FPeer->SetCapture();
    } else if (button == mbLeft && action == MouseAction::Up) {
        click = FPressed == target && target->BoundsRect().Contains(client);
        FPressed = nullptr;
        CancelCapture();
    }
    Application->Guard([&] {
        target->MouseEvent(action, button, shift, local);
        if (click && target->OnClick)
            target->OnClick(target);
    });
}

// The mouse enters and leaves the controls by where it is, each leave paired with the enter
// before it. While a control holds the capture no other control is entered: the captured one
// leaves when the mouse moves off it and enters again when the mouse comes back.
void TForm::HoverOver(TControl* control) {
    TControl* entered =
        FCaptureControl == nullptr || FCaptureControl == control ? control : nullptr;
    if (entered == FEntered)
        return;
    TControl* left = FEntered;
    FEntered = entered;
    Application->Guard([&] {
        if (left != nullptr && left->OnMouseLeave)
            left->OnMouseLeave(left);
        if (entered != nullptr && entered->OnMouseEnter)
            entered->OnMouseEnter(entered);
    });
}

void TForm::HostMouseLeave() {
    HoverOver(nullptr);
}

void TForm::CancelCapture() {
    if (FCaptureControl == nullptr)
        return;
    FCaptureControl = nullptr;
    FPeer->ReleaseCapture();
}

// Losing the capture mid-press (another window took it) ends the press without a release or a
// click; a control that must not be left half-way (a drag) hears it as the left button's release.
void TForm::HostCaptureLost() {
    TControl* target = FCaptureControl;
    FPressed = nullptr;
    if (target == nullptr)
        return;
    FCaptureControl = nullptr;
    if (!target->ReleaseOnCaptureLoss)
        return;
    const TPoint local{FLastMouse.X - target->Left(), FLastMouse.Y - target->Top()};
    Application->Guard([&] { target->MouseEvent(MouseAction::Up, mbLeft, 0, local); });
}

TCursor TForm::HostCursorAt(TPoint client) {
    const TControl* c = FCaptureControl != nullptr ? FCaptureControl : ControlAt(client);
    return c != nullptr ? c->Cursor : crDefault;
}

// ---- Painting ---------------------------------------------------------------------------

void TForm::HostPaint(const TRect&) {
    if (!FPaintPending)
        return;
    Application->Guard([&] { Compose(); });
    for (const TRect& r : FUnpresented)
        FPeer->Invalidate(r);
    FUnpresented.clear();
}

void TForm::RepaintNow() {
    if (!FPeer)
        return;
    Compose();
    Present();
}

// A paint that composed nothing leaves the window alone: under Wine even an update of a window
// with nothing invalid costs a round trip to the server at every tick.
void TForm::Present() {
    if (FUnpresented.empty())
        return;
    for (const TRect& r : FUnpresented)
        FPeer->Invalidate(r);
    FUnpresented.clear();
    FPeer->Update();
}

void TForm::Compose() {
    FPaintPending = false;
    const TRect client = ClientRect();
    FCompositor.BeginList();
    for (TControl* c : FZOrder) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (g == nullptr || !c->Visible())
            continue;
        const TRect bounds = c->BoundsRect();
        const TRect clip = bounds.Intersect(client);
        if (clip.IsEmpty())
            continue;
        const std::size_t first = FCompositor.Ops().size();
        g->PaintInto(FCompositor.Ops(), {bounds.Left, bounds.Top}, clip);
        FCompositor.EndLayer(c, bounds, first);
    }
    // Nothing that a paint inverts turns into the transparent colour: it would vanish and let
    // the mouse through.
    const TColor key = ColorToRGB(FTransparentColorValue);
    const KeptOffKey kept{ColorToPixel(key), ColorToPixel(NudgedColor(key))};
    const std::vector<TRect>& composed =
        FCompositor.Compose(client.Width(), client.Height(), ColorToPixel(ColorToRGB(FColor)),
                            FComposeEverything, FTransparentColor ? &kept : nullptr);
    FUnpresented.insert(FUnpresented.end(), composed.begin(), composed.end());
}

} // namespace ui
