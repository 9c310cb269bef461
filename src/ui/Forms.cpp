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

// Above this many separate areas a paint composes their bounding box instead.
constexpr std::size_t kMaxDirtyRects = 48;

long long Area(const TRect& r) {
    return r.IsEmpty() ? 0 : 1LL * r.Width() * r.Height();
}

bool Touching(const TRect& a, const TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

} // namespace

// ---- TForm ------------------------------------------------------------------------------

TForm::TForm() : FComposeEverything(kFullCompose) {
    WindowProc = [this](TMessage& m) { WndProc(m); };
}

TForm::~TForm() {
    FPeer.reset();
    FZOrder.clear();
    FOwned.clear();
}

void TForm::SetCaption(const std::string& value) {
    FCaption = value;
    if (FPeer)
        FPeer->SetCaption(value);
}

void TForm::SetColor(TColor value) {
    FColor = value;
    FHaveList = false;
    FPaintPending = true;
}

void TForm::SetTransparentColor(bool value) {
    FTransparentColor = value;
    if (FPeer && value)
        FPeer->SetColorKey(ColorToRGB(FTransparentColorValue));
}

void TForm::SetTransparentColorValue(TColor value) {
    FTransparentColorValue = value;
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

void TForm::SetClientWidth(int value) {
    HandleNeeded();
    FPeer->SetClientSize(value, FClientHeight);
    UpdateBoundsFromPeer();
}

void TForm::SetClientHeight(int value) {
    HandleNeeded();
    FPeer->SetClientSize(FClientWidth, value);
    UpdateBoundsFromPeer();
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
    FHaveList = false;
    FPaintPending = true;
}

void TForm::AlignToWorkArea() {
    if (!FPeer || FWindowState == wsMinimized)
        return;
    FPeer->SetBounds(Platform().WorkArea());
    UpdateBoundsFromPeer();
}

void TForm::ScaleToPixelsPerInch(int pixelsPerInch) {
    if (!Scaled || pixelsPerInch == 96 || pixelsPerInch <= 0)
        return;
    // Rounded to the nearest pixel, as the platform scales a font height.
    const int scaled = (std::abs(Font.Height) * pixelsPerInch + 48) / 96;
    Font.Height = Font.Height < 0 ? -scaled : scaled;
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
    if (OnShow)
        OnShow(this);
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
        FPeer->DefaultHandler(message);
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
        FPeer->DefaultHandler(message);
        break;
    default:
        FPeer->DefaultHandler(message);
        break;
    }
}

void TForm::HostMessage(TMessage& message) {
    Application->Guard([&] { WindowProc(message); });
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

void TForm::HostMouse(MouseAction action, TMouseButton button, TShiftState shift, TPoint client) {
    FLastMouse = client;
    TControl* target = FCaptureControl != nullptr ? FCaptureControl : ControlAt(client);
    if (target == nullptr)
        return;
    const TPoint local{client.X - target->Left(), client.Y - target->Top()};
    Application->Guard([&] {
        switch (action) {
        case MouseAction::Down:
            if (button == mbLeft) {
                FCaptureControl = target;
                FPeer->SetCapture();
            }
            if (target->OnMouseDown)
                target->OnMouseDown(target, button, shift, local.X, local.Y);
            break;
        case MouseAction::Move:
            if (target->OnMouseMove)
                target->OnMouseMove(target, shift, local.X, local.Y);
            break;
        case MouseAction::Up:
            if (button == mbLeft && FCaptureControl != nullptr)
                CancelCapture();
            if (target->OnMouseUp)
                target->OnMouseUp(target, button, shift, local.X, local.Y);
            break;
        }
    });
}

void TForm::CancelCapture() {
    if (FCaptureControl == nullptr)
        return;
    FCaptureControl = nullptr;
    FPeer->ReleaseCapture();
}

// Losing the capture mid-press (another window took it) ends the press without a release; a
// control that must not be left half-way (a drag) hears it as the left button's release.
void TForm::HostCaptureLost() {
    TControl* target = FCaptureControl;
    if (target == nullptr)
        return;
    FCaptureControl = nullptr;
    if (!target->ReleaseOnCaptureLoss)
        return;
    const TPoint local{FLastMouse.X - target->Left(), FLastMouse.Y - target->Top()};
    Application->Guard([&] {
        if (target->OnMouseUp)
            target->OnMouseUp(target, mbLeft, 0, local.X, local.Y);
    });
}

TCursor TForm::HostCursorAt(TPoint client) {
    const TControl* c = FCaptureControl != nullptr ? FCaptureControl : ControlAt(client);
    return c != nullptr ? c->Cursor : crDefault;
}

// ---- Painting ---------------------------------------------------------------------------

void TForm::HostPaint(const TRect&) {
    if (!FPaintPending)
        return;
    Application->Guard([&] { PaintCycle(); });
    for (const TRect& r : FUnpresented)
        FPeer->Invalidate(r);
    FUnpresented.clear();
}

void TForm::RepaintNow() {
    if (!FPeer)
        return;
    PaintCycle();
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

void TForm::AddDirty(const TRect& area) {
    TRect r = area.Intersect(ClientRect());
    if (r.IsEmpty())
        return;
    // Merge with every area it touches when that costs no more than keeping both.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < FDirty.size(); ++i) {
            const TRect u = FDirty[i].Union(r);
            if (Touching(FDirty[i], r) &&
                Area(u) <= Area(FDirty[i]) + Area(r) + u.Width() + u.Height()) {
                r = u;
                FDirty.erase(FDirty.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    FDirty.push_back(r);
    if (FDirty.size() > kMaxDirtyRects) {
        TRect all;
        for (const TRect& d : FDirty)
            all = all.Union(d);
        FDirty.assign(1, all);
    }
}

void TForm::Diff(const std::vector<Layer>& oldLayers, const std::vector<DrawOp>& oldOps,
                 const std::vector<Layer>& newLayers, const std::vector<DrawOp>& newOps) {
    const std::size_t layers = std::max(oldLayers.size(), newLayers.size());
    for (std::size_t i = 0; i < layers; ++i) {
        const Layer* o = i < oldLayers.size() ? &oldLayers[i] : nullptr;
        const Layer* n = i < newLayers.size() ? &newLayers[i] : nullptr;
        if (o == nullptr || n == nullptr || o->Control != n->Control || !(o->Bounds == n->Bounds)) {
            // Something moved, appeared, vanished or changed places in the z-order here: all
            // of both layers' areas may differ.
            if (o != nullptr)
                AddDirty(o->Bounds);
            if (n != nullptr)
                AddDirty(n->Bounds);
            continue;
        }
        const std::size_t count = std::max(o->Count, n->Count);
        for (std::size_t k = 0; k < count; ++k) {
            const DrawOp* a = k < o->Count ? &oldOps[o->First + k] : nullptr;
            const DrawOp* b = k < n->Count ? &newOps[n->First + k] : nullptr;
            if (a != nullptr && b != nullptr && *a == *b)
                continue;
            if (a != nullptr)
                AddDirty(a->Extent());
            if (b != nullptr)
                AddDirty(b->Extent());
        }
    }
}

void TForm::PaintCycle() {
    FPaintPending = false;
    const TRect client = ClientRect();
    bool full = !FHaveList || FComposeEverything;
    if (FFrame.Width() != client.Width() || FFrame.Height() != client.Height()) {
        FFrame.SetSize(client.Width(), client.Height());
        full = true;
    }

    const int next = 1 - FCurrent;
    std::vector<DrawOp>& ops = FOps[next];
    std::vector<Layer>& layers = FLayers[next];
    ops.clear();
    layers.clear();
    for (TControl* c : FZOrder) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (g == nullptr || !c->Visible())
            continue;
        const TRect bounds = c->BoundsRect();
        const TRect clip = bounds.Intersect(client);
        if (clip.IsEmpty())
            continue;
        Layer layer{c, bounds, ops.size(), 0};
        g->PaintInto(ops, {bounds.Left, bounds.Top}, clip);
        layer.Count = ops.size() - layer.First;
        layers.push_back(layer);
    }

    FDirty.clear();
    if (full)
        FDirty.push_back(client);
    else
        Diff(FLayers[FCurrent], FOps[FCurrent], layers, ops);
    FCurrent = next;
    FHaveList = true;

    const std::uint32_t background = ColorToPixel(ColorToRGB(FColor));
    FLastComposedPixels = 0;
    for (const TRect& r : FDirty) {
        for (int y = r.Top; y < r.Bottom; ++y)
            std::fill(FFrame.Row(y) + r.Left, FFrame.Row(y) + r.Right, background);
        for (const DrawOp& op : ops)
            Rasterize(op, FFrame, r);
        FLastComposedPixels += Area(r);
        FUnpresented.push_back(r);
    }
}

} // namespace ui
