// A form: its properties, its controls in z-order, the mouse routed to the topmost control under
// it (with capture, clicks and hovering), and the messages its window reports, passed through its
// replaceable WindowProc. Its paints go through its compositor (Compositor.h), which keeps its
// surface from one paint to the next and composes only what changed, so a repaint at which nothing
// changed costs the paint handlers and nothing else.
#pragma once

#include "Compositor.h"
#include "Controls.h"
#include "Messages.h"
#include "Platform.h"
#include "SysUtils.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

enum TBorderStyle { bsNone, bsToolWindow };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TWndMethod = std::function<void(TMessage& Message)>;

class TForm : public TComponent, private IFormHost {
  public:
    TForm();
    ~TForm() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(bool value);
    TColor TransparentColorValue() const { return FTransparentColorValue; }
    void SetTransparentColorValue(TColor value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    // Every form is double-buffered: its paints are composed off-screen and copied to the window
    // in one operation. There is no other kind, so the setter only takes the program's word.
    bool DoubleBuffered() const { return true; }
    void SetDoubleBuffered(bool) {}
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value) { FWindowState = value; }
    // A form's layout (its font and the places of the controls its layout function sets) is
    // given for 96 pixels per inch. A scaled form follows the display's resolution: once it is
    // constructed, and again whenever the resolution changes while it runs, its font and those
    // controls are scaled from 96 to the resolution of the moment (-11 becomes -14 at 120). A
    // control that the program places later keeps its pixels.
    TFont Font;
    bool Scaled = true;
    int PixelsPerInch() const { return FPixelsPerInch; }
    // A length of the layout, given for 96 pixels per inch, at the form's resolution.
    int ScaleValue(int value) const;
    void ScaleForPPI(int pixelsPerInch);
    // Whether the layout is done: from then on, a control placed by the program keeps its
    // pixels when the form is scaled.
    bool LayoutScaled() const { return FLayoutScaled; }

    // Outer frame, screen pixels.
    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    void SetLeft(int value);
    void SetTop(int value);
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    bool Visible() const { return FVisible; }
    void Show();
    void Hide();
    // Runs the close query and, when allowed, the close event; then hides the form or, for
    // the main form, ends the application.
    void Close();
    bool CloseQuery();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    // The form's window-message handler; a form may put its own in its place and chain on.
    TWndMethod WindowProc;
    // The normal handling of a message.
    void WndProc(TMessage& message);

    // Children in z-order from the bottom; a new control goes on top.
    template <class T> T* Add(const std::string& name) {
        auto control = std::make_unique<T>(*this);
        control->Name = name;
        T* raw = control.get();
        FOwned.push_back(std::move(control));
        FZOrder.push_back(raw);
        ControlChanged(*raw, {});
        return raw;
    }
    const std::vector<TControl*>& ZOrder() const { return FZOrder; }
    void BringControlToFront(TControl& control);

    // Runs the paint now: compose what changed and copy it to the window before returning.
    void RepaintNow();
    // A control moved, resized, appeared, vanished or changed what it shows: `oldBounds` and
    // its present bounds need painting at the next paint.
    void ControlChanged(TControl& control, const TRect& oldBounds);
    // What the form's window shows: the surface that every paint composes into.
    const TBitmap& Surface() const { return FCompositor.Surface(); }
    // Pixels composed by the last paint, for measuring.
    long long LastComposedPixels() const { return FCompositor.LastComposedPixels(); }
    // Compose and present the whole client area at every paint (the build option
    // QUORVEL_FULL_COMPOSE sets it for every form), for comparison.
    void SetComposeEverything(bool value) { FComposeEverything = value; }

    // The native window, made on first need.
    void HandleNeeded();
    bool HandleAllocated() const { return FPeer != nullptr; }
    IFormPeer* Peer() const { return FPeer.get(); }
    virtual std::string ClassName() const { return "TForm"; }

    // Called by the application once the form is constructed: runs the create event.
    void AfterConstruction();
    // Releases a mouse capture without a release event (the error guard does this).
    void CancelCapture();

  private:
    void HostMoved() override;
    void HostResized() override;
    void HostCloseRequested() override;
    bool HostQueryEndSession() override;
    void HostWorkAreaChanged() override;
    void HostDpiChanged(int pixelsPerInch, const TRect& suggested) override;
    void HostPaint(const TRect& area) override;
    const TBitmap& HostSurface() const override { return FCompositor.Surface(); }
    void HostMouse(MouseAction action, TMouseButton button, TShiftState shift,
                   TPoint client) override;
    void HostMouseLeave() override;
    void HostCaptureLost() override;
    TCursor HostCursorAt(TPoint client) override;

    TControl* ControlAt(TPoint client) const;
    void HoverOver(TControl* control);
    void UpdateBoundsFromPeer();
    void AlignToWorkArea();
    void AlignChildren();
    TRect ClientRect() const { return {0, 0, FClientWidth, FClientHeight}; }
    // Passes a message that the form handles through WindowProc, inside the error guard.
    TMessage Dispatch(unsigned msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // Records every visible graphic control's paint and composes what changed.
    void Compose();
    void Present();

    std::string FCaption;
    TColor FColor = clBtnFace;
    bool FTransparentColor = false;
    TColor FTransparentColorValue = 0;
    TFormStyle FFormStyle = fsNormal;
    TAlign FAlign = alNone;
    TBorderStyle FBorderStyle = bsNone;
    TWindowState FWindowState = wsNormal;
    int FPixelsPerInch = 96;
    bool FLayoutScaled = false;
    int FLayoutFontHeight = 0;
    TPoint FLayoutClientSize; // 0 where the program never set it
    TRect FBounds{0, 0, 320, 240};
    int FClientWidth = 320;
    int FClientHeight = 240;
    bool FVisible = false;

    std::vector<std::unique_ptr<TControl>> FOwned;
    std::vector<TControl*> FZOrder;
    std::unique_ptr<IFormPeer> FPeer;

    TControl* FCaptureControl = nullptr;
    // The control that a left press began on, while that press may still end as its click.
    TControl* FPressed = nullptr;
    // The control that the mouse has entered and not yet left, as its events have told it.
    TControl* FEntered = nullptr;
    TPoint FLastMouse;

    Compositor FCompositor;
    bool FPaintPending = true;
    // Composed, not yet copied to the window.
    std::vector<TRect> FUnpresented;
    bool FComposeEverything;
};

} // namespace ui
