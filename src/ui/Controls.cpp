#include "Controls.h"

#include "Application.h"
#include "Runtime.h"

namespace ui {

TControl::TControl(TForm& parent) : FParent(&parent) {}

void TControl::SetBounds(int left, int top, int width, int height) {
    ApplyBounds(TRect::FromSize(left, top, std::max(width, 0), std::max(height, 0)));
    if (FParent->LayoutScaled())
        FLayoutBounds.reset();
    else
        FLayoutBounds = FBounds;
}

void TControl::ApplyBounds(const TRect& bounds) {
    const TRect old = FBounds;
    FBounds = bounds;
    if (!(old == FBounds))
        Changed(old);
}

void TControl::ScaleForPPI(int pixelsPerInch) {
    if (!FLayoutBounds)
        return;
    const TRect& r = *FLayoutBounds;
    ApplyBounds(TRect::FromSize(MulDiv(r.Left, pixelsPerInch, 96), MulDiv(r.Top, pixelsPerInch, 96),
                                MulDiv(r.Width(), pixelsPerInch, 96),
                                MulDiv(r.Height(), pixelsPerInch, 96)));
}

void TControl::SetLeft(int value) {
    SetBounds(value, Top(), Width(), Height());
}
void TControl::SetTop(int value) {
    SetBounds(Left(), value, Width(), Height());
}
void TControl::SetWidth(int value) {
    SetBounds(Left(), Top(), value, Height());
}
void TControl::SetHeight(int value) {
    SetBounds(Left(), Top(), Width(), value);
}

void TControl::SetVisible(bool value) {
    if (FVisible == value)
        return;
    FVisible = value;
    Changed(FBounds);
}

void TControl::SetAlign(TAlign value) {
    FAlign = value;
    if (value == alClient)
        SetBounds(0, 0, FParent->ClientWidth(), FParent->ClientHeight());
}

void TControl::Changed(const TRect& oldBounds) {
    FParent->ControlChanged(*this, oldBounds);
}

void TControl::BringToFront() {
    FParent->BringControlToFront(*this);
}

void TControl::Repaint() {
    FParent->RepaintNow();
}

TPoint TControl::ClientToScreen(TPoint p) const {
    return FParent->ClientToScreen({p.X + Left(), p.Y + Top()});
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const TPoint c = FParent->ScreenToClient(p);
    return {c.X - Left(), c.Y - Top()};
}

void TGraphicControl::PaintInto(std::vector<DrawOp>& list, TPoint origin, const TRect& clip) {
    FCanvas.BindRecorder(list, origin, clip);
    Paint(FCanvas);
}

// A paint box takes its form's colour and font; the pen carries over between paints.
void TPaintBox::Paint(TCanvas& canvas) {
    canvas.Font = FParent->Font;
    canvas.Brush.Color = FParent->Color();
    canvas.Brush.Style = bsSolid;
    if (OnPaint)
        OnPaint(this);
}

void TPicture::Assign(const TBitmap& bitmap) {
    auto copy = std::make_shared<const TBitmap>(bitmap);
    FBitmap = std::move(copy);
    FOwner.Parent()->ControlChanged(FOwner, FOwner.BoundsRect());
}

void TImage::Paint(TCanvas& canvas) {
    canvas.Draw(0, 0, FPicture.Bitmap());
}

void TShape::SetBrushColor(TColor value) {
    FBrushColor = value;
    FParent->ControlChanged(*this, FBounds);
}

void TShape::Paint(TCanvas& canvas) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = FBrushColor;
    canvas.FillRect({0, 0, Width(), Height()});
    canvas.Brush.Color = clBlack;
    canvas.FrameRect({0, 0, Width(), Height()});
}

void TLabel::SetCaption(const std::string& value) {
    FCaption = value;
    if (AutoSize) {
        const TextMask& m = GlyphsFor({FParent->Font.Name, FParent->Font.Height}, FCaption);
        SetBounds(Left(), Top(), m.Width, m.Height);
    }
    FParent->ControlChanged(*this, FBounds);
}

// A label sized to its text takes the size of its text in the scaled font.
void TLabel::ScaleForPPI(int pixelsPerInch) {
    TGraphicControl::ScaleForPPI(pixelsPerInch);
    if (AutoSize && FLayoutBounds)
        AdjustSize();
}

void TLabel::AdjustSize() {
    const TextMask& m = GlyphsFor({FParent->Font.Name, FParent->Font.Height}, FCaption);
    ApplyBounds(TRect::FromSize(Left(), Top(), m.Width, m.Height));
}

void TLabel::Paint(TCanvas& canvas) {
    canvas.Font = FParent->Font;
    canvas.Brush.Style = bsClear;
    canvas.TextOut(0, 0, FCaption);
}

void TWinControl::SetCaption(const std::string& value) {
    FCaption = value;
    if (FPeer)
        FPeer->SetCaption(value);
}

ControlParams TWinControl::Params() const {
    ControlParams p;
    p.Caption = FCaption;
    p.Bounds = FBounds;
    p.Visible = FVisible;
    p.TabStop = TabStop;
    p.TabOrder = TabOrder;
    p.Cursor = Cursor;
    p.Font = {FParent->Font.Name, FParent->Font.Height};
    p.Background = ColorToRGB(FParent->Color());
    return p;
}

// A native control takes its form's scaled font as well as its place.
void TWinControl::ScaleForPPI(int pixelsPerInch) {
    TControl::ScaleForPPI(pixelsPerInch);
    if (FPeer)
        FPeer->SetFont({FParent->Font.Name, FParent->Font.Height});
}

void TWinControl::CreatePeer(IFormPeer& parent) {
    FPeer = Platform().CreateControl(parent, *this, Params());
    if (!FPeer)
        throw EOutOfResources(kWindowRefused);
}

void TWinControl::Changed(const TRect&) {
    if (!FPeer)
        return;
    FPeer->SetBounds(FBounds);
    FPeer->SetVisible(FVisible);
}

void TWinControl::HostControlMouse(MouseAction action, TMouseButton button, TShiftState shift,
                                   TPoint local) {
    Application->Guard([&] {
        switch (action) {
        case MouseAction::Down:
            if (OnMouseDown)
                OnMouseDown(this, button, shift, local.X, local.Y);
            break;
        case MouseAction::Move:
            if (OnMouseMove)
                OnMouseMove(this, shift, local.X, local.Y);
            break;
        case MouseAction::Up:
            if (OnMouseUp)
                OnMouseUp(this, button, shift, local.X, local.Y);
            break;
        }
    });
}

void TWinControl::HostClick() {
    Application->Guard([&] {
        if (OnClick)
            OnClick(this);
    });
}

void TWinControl::HostMouseEnter() {
    Application->Guard([&] {
        if (OnMouseEnter)
            OnMouseEnter(this);
    });
}

void TWinControl::HostMouseLeave() {
    Application->Guard([&] {
        if (OnMouseLeave)
            OnMouseLeave(this);
    });
}

bool TCheckBox::Checked() const {
    return FPeer ? FPeer->Checked() : FChecked;
}

void TCheckBox::SetChecked(bool value) {
    FChecked = value;
    if (FPeer)
        FPeer->SetChecked(value);
}

ControlParams TCheckBox::Params() const {
    ControlParams p = TWinControl::Params();
    p.Kind = ControlKind::CheckBox;
    p.Checked = FChecked;
    return p;
}

TPanel::TPanel(TForm& parent) : TWinControl(parent) {
    TabStop = false;
}

void TPanel::SetBevelInner(TBevelCut value) {
    FBevelInner = value;
    if (FPeer)
        FPeer->SetBevelInner(value == bvRaised ? Bevel::Raised : Bevel::None);
}

ControlParams TPanel::Params() const {
    ControlParams p = TWinControl::Params();
    p.Kind = ControlKind::Panel;
    return p;
}

} // namespace ui
