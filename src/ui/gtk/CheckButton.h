// A native check box on GTK: a GtkCheckButton on its palette's client, in GTK's theme. GTK
// toggles it on a click and on the space bar and moves the focus between the boxes in the order
// of their TabOrder; the toolkit hears every press, move and release, a toggling release after
// the box has toggled.
#pragma once

#include "ui/Platform.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkCssProvider GtkCssProvider;
typedef union _GdkEvent GdkEvent;

namespace ui::gtk {

class GtkPlatform;
class PaletteWindow;

class CheckButton final : public ICheckBoxPeer {
  public:
    CheckButton(GtkPlatform& platform, PaletteWindow& parent, ICheckBoxHost& host,
                const CheckBoxParams& params);
    ~CheckButton() override;
    CheckButton(const CheckButton&) = delete;
    CheckButton& operator=(const CheckButton&) = delete;

    int TabOrder() const { return FTabOrder; }
    GtkWidget* Widget() const { return FButton; }

    void SetBounds(const TRect& bounds) override;
    void SetVisible(bool visible) override;
    void SetCaption(const std::string& caption) override;
    void SetFont(const FontSpec& font) override;
    void SetChecked(bool checked) override;
    bool Checked() const override;

  private:
    void Event(const GdkEvent& event);

    GtkPlatform& FPlatform;
    PaletteWindow& FParent;
    ICheckBoxHost& FHost;
    GtkWidget* FButton;
    GtkCssProvider* FFont;
    int FTabOrder;
};

} // namespace ui::gtk
