/*
 * Shows the colour chooser and message boxes as modal GTK dialogs and waits for the answer. Each
 * entry point builds its dialog and hands it to Run, which shows it, blocks in gtk_dialog_run and
 * destroys it before returning. Only the response code comes back, so anything else a caller needs
 * from the widget must be taken while the dialog still runs.
 */
#include "Dialogs.h"

#include "GtkPlatform.h"

#include <algorithm>
#include <cmath>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <string>

namespace ui::gtk {

namespace {

// Runs the dialog to its answer. Once it is on the screen, an overlay that stands aside goes
// beneath it, where a window manager may have opened it below the override-redirect overlay.
int Run(GtkPlatform& platform, GtkWidget* dialog, GtkWindow* owner) {
    if (owner != nullptr)
        gtk_window_set_transient_for(GTK_WINDOW(dialog), owner);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    // Connected before gtk_dialog_run, which shows the dialog, so the first mapping is not missed.
    g_signal_connect(dialog, "map-event",
                     G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer data) -> gboolean {
                         auto* p = static_cast<GtkPlatform*>(data);
                         p->PlaceOverlaysBelow(
                             p->TopLevelOf(GDK_WINDOW_XID(gtk_widget_get_window(widget))));
                         return FALSE;
                     }),
                     &platform);
    const LeakCounter::Uncounted gtk;
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return response;
}

// A line break as a Windows message box reads one: CR LF, LF CR, a lone LF or a lone CR; Pango
// would take LF CR for two.
std::string WithLineFeeds(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            lines += c;
            continue;
        }
        lines += '\n';
        // A pair is one break only when its two characters differ: LF CR between two words gives
        // one break, LF LF gives two.
        if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c)
            ++i;
    }
    return lines;
}

// Rounds instead of truncating, so a channel of n / 255 comes back as n; 0.5 gives 127.5 and so
// 128. Clamping keeps the result within a byte.
std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

bool RunColorDialog(GtkPlatform& platform, GtkWindow* owner, TColor& color) {
    GtkWidget* dialog = gtk_color_chooser_dialog_new(nullptr, owner);
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    const GdkRGBA preset{GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0, 1.0};
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &preset);
    GdkRGBA chosen{};
    // The colour is read in the response handler because Run has destroyed the dialog by the time
    // it returns. The pointer to chosen stays valid, since Run finishes within this function.
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, int response, gpointer out) {
                         if (response == GTK_RESPONSE_OK)
                             gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(d),
                                                        static_cast<GdkRGBA*>(out));
                     }),
                     &chosen);
    // On any other response color keeps the caller's value.
    if (Run(platform, dialog, owner) != GTK_RESPONSE_OK)
        return false;
    color = RGB(Channel(chosen.red), Channel(chosen.green), Channel(chosen.blue));
    return true;
}

int RunMessageDialog(GtkPlatform& platform, GtkWindow* owner, const MessageDialogParams& params) {
    const GtkMessageType type = params.Icon == DialogIcon::Question ? GTK_MESSAGE_QUESTION
                                : params.Icon == DialogIcon::Error  ? GTK_MESSAGE_ERROR
                                                                    : GTK_MESSAGE_OTHER;
    // The text goes in through "%s" so that a percent sign in it is not taken for a format.
    GtkWidget* dialog = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE,
                                               "%s", WithLineFeeds(params.Text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), params.Caption.c_str());
    // Its text can be selected and copied, as a Windows message box's can.
    GList* texts = gtk_container_get_children(
        GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
    for (GList* t = texts; t != nullptr; t = t->next)
        if (GTK_IS_LABEL(t->data))
            gtk_label_set_selectable(GTK_LABEL(t->data), TRUE);
    g_list_free(texts);
    // Each button answers with its index. The buttons must exist before the default is set, as GTK
    // looks the default up among them.
    for (std::size_t i = 0; i < params.Buttons.size(); ++i)
        gtk_dialog_add_button(GTK_DIALOG(dialog), params.Buttons[i].c_str(), static_cast<int>(i));
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), params.DefaultButton);
    const int response = Run(platform, dialog, owner);
    // GTK's own responses are negative: closing the window gives GTK_RESPONSE_DELETE_EVENT, -4,
    // which is answered with CancelButton.
    return response >= 0 ? response : params.CancelButton;
}

} // namespace ui::gtk
