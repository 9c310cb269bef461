/*
 * Holds the controls' state and passes changes on to whatever shows them. Graphic controls report
 * changes to their form, which has them record their look through PaintInto; the check box pushes
 * its state to a native peer once it has one. Changes of place run through ApplyBounds, which
 * stores the new bounds and calls the virtual Changed. Beside the actual bounds, a control may
 * keep its layout's bounds for 96 pixels per inch, from which ScaleForPPI works.
 */
#include "Controls.h"

#include "Application.h"
#include "GlyphCache.h"
#include "Runtime.h"

namespace ui {

TControl::TControl(TForm& parent) : FParent(&parent) {}

void TControl::SetBounds(int left, int top, int width, int height) {
    ApplyBounds(TRect::FromSize(left, top, std::max(width, 0), std::max(height, 0)));
    // Until the form's layout is scaled, a placement counts as layout and is remembered for
    // scaling. Afterwards it counts as the program's own, and dropping the layout bounds makes
    // ScaleForPPI leave the control alone.
    if (FParent->LayoutScaled())
        FLayoutBounds.reset();
    else
        FLayoutBounds = FBounds;
}

void TControl::ApplyBounds(const TRect& bounds) {
    const TRect old = FBounds;
    // The new bounds are stored before Changed runs, because overrides such as TCheckBox's read
    // FBounds. Equal bounds notify no one.
    FBounds = bounds;
    if (!(old == FBounds))
        Changed(old);
}

void TControl::ScaleForPPI(int pixelsPerInch) {
    if (!FLayoutBounds)
        return;
    // Scaling starts from the layout bounds and not from the current ones, so rounding does not
    // build up over repeated changes: a Left of 8 becomes 12 at 144 and exactly 8 again at 96.
    const TRect& r = *FLayoutBounds;
    ApplyBounds(TRect::FromSize(MulDiv(r.Left, pixelsPerInch, 96), MulDiv(r.Top, pixelsPerInch, 96),
                                MulDiv(r.Width(), pixelsPerInch, 96),
                                MulDiv(r.Height(), pixelsPerInch, 96)));
}

void TControl::SetLeft(int value) {
    // The single setters go through SetBounds, so changing one value places the whole control,
    // with the same effect on its layout bounds.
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
    // The client size is taken once, at this call; alNone leaves the bounds as they are.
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

void TControl::MouseEvent(MouseAction action, TMouseButton button, TShiftState shift,
                          TPoint local) {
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
}

TPoint TControl::ClientToScreen(TPoint p) const {
    return FParent->ClientToScreen({p.X + Left(), p.Y + Top()});
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const TPoint c = FParent->ScreenToClient(p);
    return {c.X - Left(), c.Y - Top()};
}

void TGraphicControl::PaintInto(std::vector<DrawOp>& list, TPoint origin, const TRect& clip) {
    // Bound afresh at each paint, since the list, origin and clip can differ. Paint can then draw
    // as if the control's corner were (0, 0).
    FCanvas.BindRecorder(list, origin, clip);
    Paint(FCanvas);
}

// A paint box takes its form's colour and font; the pen carries over between paints.
void TPaintBox::Paint(TCanvas& canvas) {
    // Set again at every paint, so changes the handler made to the font or brush last time do not
    // linger.
    canvas.Font = FParent->Font;
    canvas.Brush.Color = FParent->Color();
    canvas.Brush.Style = bsSolid;
    // The handler is given no canvas; it draws through Canvas(), which returns the same FCanvas
    // that PaintInto has just bound.
    if (OnPaint)
        OnPaint(this);
}

void TPicture::Assign(const TBitmap& bitmap) {
    // A fresh copy at each call means a new address, by which the display list comparison sees
    // that the picture changed, and later edits to the caller's bitmap do not show.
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
    // FrameRect draws in the brush's colour, so the brush turns black for the outline, which goes
    // over the fill's edge.
    canvas.Brush.Color = clBlack;
    canvas.FrameRect({0, 0, Width(), Height()});
}

void TLabel::SetCaption(const std::string& value) {
    FCaption = value;
    if (AutoSize) {
        const TextMask& m = GlyphsFor(SpecOf(FParent->Font), FCaption);
        SetBounds(Left(), Top(), m.Width, m.Height);
    }
    // Needed even after SetBounds, which reports nothing when the new text has the same size as
    // the old.
    FParent->ControlChanged(*this, FBounds);
}

// A label sized to its text takes the size of its text in the scaled font.
void TLabel::ScaleForPPI(int pixelsPerInch) {
    // The base call gives the scaled position; AdjustSize then replaces the scaled width and
    // height by the measured ones. The form's font must already be scaled by now.
    TGraphicControl::ScaleForPPI(pixelsPerInch);
    if (AutoSize && FLayoutBounds)
        AdjustSize();
}

void TLabel::AdjustSize() {
    const TextMask& m = GlyphsFor(SpecOf(FParent->Font), FCaption);
    // ApplyBounds and not SetBounds, which would overwrite or drop the layout bounds that the next
    // scaling starts from.
    ApplyBounds(TRect::FromSize(Left(), Top(), m.Width, m.Height));
}

void TLabel::Paint(TCanvas& canvas) {
    canvas.Font = FParent->Font;
    canvas.Brush.Style = bsClear;
    canvas.TextOut(0, 0, FCaption);
}

void TPanel::SetCaption(const std::string& value) {
    FCaption = value;
    FParent->ControlChanged(*this, FBounds);
}

void TPanel::SetBevelInner(TBevelCut value) {
    if (FBevelInner == value)
        return;
    FBevelInner = value;
    FParent->ControlChanged(*this, FBounds);
}

// The edge is drawn as the platform's raised edge is: the top and left in the highlight colour,
// then the right and bottom in the shadow colour, which also takes the top-right and bottom-left
// corners.
void TPanel::Paint(TCanvas& canvas) {
    const int w = Width(), h = Height();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = FParent->Color();
    canvas.FillRect({0, 0, w, h});
    if (FBevelInner == bvRaised) {
        canvas.Pen.Mode = pmCopy;
        canvas.Pen.Color = clBtnHighlight;
        // Each line leaves out its end point, which the next one starts on. With w 4 and h 3, the
        // highlight covers (0, 2), (0, 1) and (0, 0) to (2, 0); the shadow covers (3, 0), (3, 1)
        // and (3, 2) back to (0, 2). The last line aims at x = -1 so that column 0 is still
        // painted.
        canvas.MoveTo(0, h - 1);
        canvas.LineTo(0, 0);
        canvas.LineTo(w - 1, 0);
        canvas.Pen.Color = clBtnShadow;
        canvas.LineTo(w - 1, h - 1);
        canvas.LineTo(-1, h - 1);
    }
    canvas.Font = FParent->Font;
    canvas.Brush.Style = bsClear;
    // Measured in the canvas's current font, so the font must be set first. A caption wider than
    // the panel gets a negative x and loses both ends to the clip.
    const TPoint extent = canvas.TextExtent(FCaption);
    canvas.TextOut((w - extent.X) / 2, (h - extent.Y) / 2, FCaption);
}

void TWinControl::SetCaption(const std::string& value) {
    FCaption = value;
    CaptionChanged();
}

bool TCheckBox::Checked() const {
    // Once there is a peer its answer counts, and FChecked is not consulted.
    return FPeer ? FPeer->Checked() : FChecked;
}

void TCheckBox::SetChecked(bool value) {
    FChecked = value;
    if (FPeer)
        FPeer->SetChecked(value);
}

void TCheckBox::CreatePeer(IFormPeer& parent) {
    // Before the peer exists the setters only store their values; this hands them all over at
    // once.
    CheckBoxParams p;
    p.Caption = FCaption;
    p.Bounds = FBounds;
    p.Visible = FVisible;
    p.Checked = FChecked;
    p.TabStop = TabStop;
    p.TabOrder = TabOrder;
    p.Font = SpecOf(FParent->Font);
    FPeer = Platform().CreateCheckBox(parent, *this, p);
    if (!FPeer)
        throw EOutOfResources(kWindowRefused);
}

// A native control takes its form's scaled font as well as its place.
void TCheckBox::ScaleForPPI(int pixelsPerInch) {
    TWinControl::ScaleForPPI(pixelsPerInch);
    // Outside the base call's test for layout bounds, so a box the program placed itself keeps its
    // pixels but still takes the new font.
    if (FPeer)
        FPeer->SetFont(SpecOf(FParent->Font));
}

void TCheckBox::Changed(const TRect&) {
    if (!FPeer)
        return;
    // This override replaces the report to the form: the native control is moved and shown
    // directly. Both values are sent, as the call does not tell which one changed.
    FPeer->SetBounds(FBounds);
    FPeer->SetVisible(FVisible);
}

void TCheckBox::CaptionChanged() {
    if (FPeer)
        FPeer->SetCaption(FCaption);
}

void TCheckBox::HostCheckBoxMouse(MouseAction action, TMouseButton button, TShiftState shift,
                                  TPoint local) {
    // The point arrives in the check box's own pixels, so it goes unchanged to the same handlers
    // that graphic controls use.
    Application->Guard([&] { MouseEvent(action, button, shift, local); });
}

} // namespace ui
