// The controls that forms are built from. Graphic controls (paint box, image, shape, label,
// panel) are painted by their form into its own surface, in z-order, and take the mouse as the
// form routes it; the check box is a native control of the backend's.
#pragma once

#include "Canvas.h"
#include "Platform.h"
#include "Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TForm;

class TObject {
  public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

class TComponent : public TObject {
  public:
    std::string Name;
};

enum TAlign { alNone, alClient };

class TControl : public TComponent {
  public:
    explicit TControl(TForm& parent);

    TForm* Parent() const { return FParent; }
    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return FBounds; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);

    // Scales the place its form's layout gave it (for 96 pixels per inch) to `pixelsPerInch`;
    // a control that the program placed itself keeps its pixels.
    virtual void ScaleForPPI(int pixelsPerInch);

    // Moves the control to the top of its form's z-order.
    void BringToFront();
    // Has the form repaint now, before returning.
    void Repaint();
    // Fires the mouse event of `action` at this control, its point in the control's own pixels.
    void MouseEvent(MouseAction action, TMouseButton button, TShiftState shift, TPoint local);
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TCursor Cursor = crDefault;
    // A mouse capture lost during a left press (another window took it) reaches this control as
    // the left button's release; otherwise the press just ends, with no release.
    bool ReleaseOnCaptureLoss = false;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

  protected:
    virtual void Changed(const TRect& oldBounds);
    void ApplyBounds(const TRect& bounds);

    TForm* FParent;
    TRect FBounds;
    // Where the form's layout placed it, for 96 pixels per inch; none once the program placed it.
    std::optional<TRect> FLayoutBounds;
    bool FVisible = true;
    TAlign FAlign = alNone;
};

// Painted by the form: Paint records what the control shows at this moment.
class TGraphicControl : public TControl {
  public:
    using TControl::TControl;
    // `origin` is the control's top-left corner on the form, `clip` the part to paint.
    void PaintInto(std::vector<DrawOp>& list, TPoint origin, const TRect& clip);

  protected:
    virtual void Paint(TCanvas& canvas) = 0;
    // The canvas keeps its pen, brush and font from one paint to the next.
    TCanvas FCanvas;
};

class TPaintBox : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    TCanvas* Canvas() { return &FCanvas; }
    TNotifyEvent OnPaint;

  protected:
    void Paint(TCanvas& canvas) override;
};

// What an image shows: one bitmap, or nothing.
class TPicture {
  public:
    explicit TPicture(TControl& owner) : FOwner(owner) {}
    // Takes a copy of `bitmap` and releases what the picture held before.
    void Assign(const TBitmap& bitmap);
    const std::shared_ptr<const TBitmap>& Bitmap() const { return FBitmap; }

  private:
    TControl& FOwner;
    std::shared_ptr<const TBitmap> FBitmap;
};

class TImage : public TGraphicControl {
  public:
    explicit TImage(TForm& parent) : TGraphicControl(parent), FPicture(*this) {}
    TPicture* Picture() { return &FPicture; }

  protected:
    void Paint(TCanvas& canvas) override;

  private:
    TPicture FPicture;
};

// A swatch: a rectangle with a one-pixel black outline, filled in its brush colour.
class TShape : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor value);

  protected:
    void Paint(TCanvas& canvas) override;

  private:
    TColor FBrushColor = clWhite;
};

// Its caption as plain text on the form's background; sized to the text while AutoSize is on.
class TLabel : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool AutoSize = true;
    void ScaleForPPI(int pixelsPerInch) override;

  protected:
    void Paint(TCanvas& canvas) override;
    void AdjustSize();

  private:
    std::string FCaption;
};

// A panel used as a button: its caption centred on its form's colour, in its form's font, with a
// raised inner edge one pixel wide while BevelInner is bvRaised (light at the top and left, dark
// at the bottom and right).
enum TBevelCut { bvNone, bvRaised };

class TPanel : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter = bvNone;

  protected:
    void Paint(TCanvas& canvas) override;

  private:
    std::string FCaption;
    TBevelCut FBevelInner = bvNone;
};

// A control with a native counterpart; the form makes the peer with its own window.
class TWinControl : public TControl {
  public:
    using TControl::TControl;
    virtual void CreatePeer(IFormPeer& parent) = 0;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    int TabOrder = 0;
    bool TabStop = true;

  protected:
    virtual void CaptionChanged() = 0;

    std::string FCaption;
};

class TCheckBox : public TWinControl, private ICheckBoxHost {
  public:
    using TWinControl::TWinControl;
    bool Checked() const;
    void SetChecked(bool value);
    void CreatePeer(IFormPeer& parent) override;
    void ScaleForPPI(int pixelsPerInch) override;

  protected:
    void Changed(const TRect& oldBounds) override;
    void CaptionChanged() override;

  private:
    void HostCheckBoxMouse(MouseAction action, TMouseButton button, TShiftState shift,
                           TPoint local) override;

    bool FChecked = false;
    std::unique_ptr<ICheckBoxPeer> FPeer;
};

} // namespace ui
