// A tool window's form on GTK: a keep-above utility GtkWindow whose client is the toolkit's
// composed frame (a drawing area that copies it) with the native check boxes placed on it. GTK
// counts in units of its window scale; the toolkit, as on Windows, in device pixels: the window
// converts at every call. The window manager places it and frames it later than it is asked:
// the window answers with what it asked for until the desktop reports what it did, and then
// reports the change.
#pragma once

#include "ui/Platform.h"

#include <X11/Xlib.h>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventMotion GdkEventMotion;
typedef struct _GdkEventCrossing GdkEventCrossing;
typedef struct _GdkEventConfigure GdkEventConfigure;
typedef struct _cairo cairo_t;

namespace ui::gtk {

class CheckButton;
class GtkPlatform;

class PaletteWindow final : public IFormPeer {
  public:
    PaletteWindow(GtkPlatform& platform, IFormHost& host, const FormWindowParams& params);
    ~PaletteWindow() override;
    PaletteWindow(const PaletteWindow&) = delete;
    PaletteWindow& operator=(const PaletteWindow&) = delete;

    GtkWidget* Window() const { return FWindow; }
    // The GTK container that the check boxes stand in, and the scale to divide their pixels by.
    GtkWidget* Fixed() const { return FFixed; }
    int Scale() const;
    bool Visible() const { return FVisible; }
    IFormHost& Host() const { return FHost; }
    // The X window of its GDK window, once realised.
    ::Window XId() const;
    // Its check boxes, which Tab goes through in the order of their TabOrder.
    void Add(CheckButton& box);
    void Remove(CheckButton& box);
    // The desktop changed the window's place or size.
    void Configured();
    // Where the toolkit's (0, 0) lies in root coordinates changed.
    void OriginMoved();

    void SetCaption(const std::string& caption) override;
    void SetBounds(const TRect& outer) override;
    TRect Bounds() const override { return FOuter; }
    TRect ClientRect() const override;
    void SetClientSize(int width, int height) override;
    void SetStayOnTop(bool on) override;
    void SetEnabled(bool enabled) override { FEnabled = enabled; }
    bool SetColorKey(TColor) override { return false; }
    void Show(bool activate) override;
    void Hide() override;
    void BringToFront() override;
    void SetMaximized(bool) override {}
    void Invalidate(const TRect& client) override;
    void Update() override {}
    void SetCapture() override { FCaptured = true; }
    void ReleaseCapture() override { FCaptured = false; }

  private:
    void Draw(cairo_t* cr);
    void Button(const GdkEventButton& event);
    void Motion(const GdkEventMotion& event);
    void Left(const GdkEventCrossing& event);
    // Another grab took the mouse from a held capture: the capture's loss.
    void CaptureTaken();
    void MoveTo(TPoint outerCorner);
    // The widths of the frame the window manager gives it (Left, Top, Right, Bottom).
    TRect Frame() const;
    void SetFocusOrder();

    GtkPlatform& FPlatform;
    IFormHost& FHost;
    GtkWidget* FWindow;
    GtkWidget* FFixed;
    GtkWidget* FCanvas;
    TRect FOuter;
    TPoint FClientSize;
    bool FVisible = false;
    bool FEnabled = true;
    bool FCaptured = false;
    bool FHandCursor = false;
    std::vector<CheckButton*> FBoxes;
};

} // namespace ui::gtk
