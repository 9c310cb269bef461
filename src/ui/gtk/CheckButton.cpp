/*
 * Wraps one GtkCheckButton as a check box peer. Calls from the toolkit go straight to the widget,
 * with lengths divided by the parent's scale; mouse events come back through one "event-after"
 * handler into Event, which multiplies positions by that scale and passes them to the host. The
 * box is registered with its palette from the end of the constructor to the start of the
 * destructor.
 */
#include "CheckButton.h"

#include "GtkPlatform.h"
#include "PaletteWindow.h"
#include "TextRenderer.h"

#include <cstdlib>
#include <gtk/gtk.h>
#include <string>

namespace ui::gtk {

namespace {

TShiftState ShiftOf(guint state) {
    TShiftState shift = 0;
    if (state & GDK_SHIFT_MASK)
        shift |= ssShift;
    if (state & GDK_CONTROL_MASK)
        shift |= ssCtrl;
    if (state & GDK_MOD1_MASK)
        shift |= ssAlt;
    if (state & GDK_BUTTON1_MASK)
        shift |= ssLeft;
    if (state & GDK_BUTTON2_MASK)
        shift |= ssMiddle;
    if (state & GDK_BUTTON3_MASK)
        shift |= ssRight;
    return shift;
}

TShiftState ButtonFlag(guint button) {
    return button == 1 ? ssLeft : button == 3 ? ssRight : ssMiddle;
}

} // namespace

CheckButton::CheckButton(GtkPlatform& platform, PaletteWindow& parent, ICheckBoxHost& host,
                         const CheckBoxParams& params)
    : FPlatform(platform), FParent(parent), FHost(host),
      FButton(gtk_check_button_new_with_label(params.Caption.c_str())),
      FFont(gtk_css_provider_new()), FTabOrder(params.TabOrder) {
    // A provider added to a style context styles that widget alone, not its children, so it goes
    // on the label inside the button.
    gtk_style_context_add_provider(
        gtk_widget_get_style_context(gtk_bin_get_child(GTK_BIN(FButton))),
        GTK_STYLE_PROVIDER(FFont), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_widget_set_can_focus(FButton, params.TabStop);
    gtk_widget_add_events(FButton, GDK_POINTER_MOTION_MASK);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(FButton), params.Checked);
    gtk_fixed_put(GTK_FIXED(FParent.Fixed()), FButton, 0, 0);
    SetBounds(params.Bounds);
    SetFont(params.Font);
    // After GTK has handled each event (a release has toggled the box by then).
    g_signal_connect(FButton, "event-after",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent* event, gpointer self) {
                         auto* box = static_cast<CheckButton*>(self);
                         box->FPlatform.Up([&] { box->Event(*event); });
                     }),
                     this);
    if (params.Visible)
        gtk_widget_show(FButton);
    FParent.Add(*this);
}

CheckButton::~CheckButton() {
    FParent.Remove(*this);
    // Disconnected before the widget is destroyed, so that no event sent on the way down reaches
    // this half-dismantled object.
    g_signal_handlers_disconnect_by_data(FButton, this);
    gtk_widget_destroy(FButton);
    g_object_unref(FFont);
}

void CheckButton::SetBounds(const TRect& bounds) {
    const int s = FParent.Scale();
    // Integer division: at scale 2 a Left of 11 becomes 5. The size request is a minimum, and GTK
    // may give the box more.
    gtk_fixed_move(GTK_FIXED(FParent.Fixed()), FButton, bounds.Left / s, bounds.Top / s);
    gtk_widget_set_size_request(FButton, bounds.Width() / s, bounds.Height() / s);
}

void CheckButton::SetVisible(bool visible) {
    gtk_widget_set_visible(FButton, visible);
}

void CheckButton::SetCaption(const std::string& caption) {
    gtk_button_set_label(GTK_BUTTON(FButton), caption.c_str());
}

// The caption in the part's face at the toolkit's pixel height (GTK's pixels are its own units).
void CheckButton::SetFont(const FontSpec& font) {
    // The sign is dropped: a Height of -24 at scale 2 gives 12px.
    const int pixels = std::abs(font.Height) / FParent.Scale();
    const std::string css = std::string("label { font-family: ") +
                            TextRenderer::FamilyOf(font.Role) +
                            "; font-size: " + std::to_string(pixels) + "px; }";
    gtk_css_provider_load_from_data(FFont, css.c_str(), -1, nullptr);
}

// The host hears nothing of this change, because the constructor connects to events and not to the
// "toggled" signal.
void CheckButton::SetChecked(bool checked) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(FButton), checked);
}

bool CheckButton::Checked() const {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(FButton)) != FALSE;
}

void CheckButton::Event(const GdkEvent& event) {
    const int s = FParent.Scale();
    switch (event.type) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: {
        const GdkEventButton& b = event.button;
        // ButtonFlag would take a side button for the middle one.
        if (b.button > 3)
            return;
        const bool down = event.type == GDK_BUTTON_PRESS;
        TShiftState shift = ShiftOf(b.state);
        // GDK reports the state from just before the event, so a left press lacks ssLeft and its
        // release still has it; the flag is set or cleared here.
        shift = down ? shift | ButtonFlag(b.button) : shift & ~ButtonFlag(b.button);
        FHost.HostCheckBoxMouse(down ? MouseAction::Down : MouseAction::Up,
                                b.button == 3   ? mbRight
                                : b.button == 2 ? mbMiddle
                                                : mbLeft,
                                shift, {static_cast<int>(b.x * s), static_cast<int>(b.y * s)});
        return;
    }
    // A move passes mbLeft whatever is held; the held buttons show only in the shift state.
    case GDK_MOTION_NOTIFY:
        FHost.HostCheckBoxMouse(
            MouseAction::Move, mbLeft, ShiftOf(event.motion.state),
            {static_cast<int>(event.motion.x * s), static_cast<int>(event.motion.y * s)});
        return;
    // GDK also sends a double click as an event of its own, after an ordinary press; only the
    // press is passed on.
    default:
        return;
    }
}

} // namespace ui::gtk
