/*
 * Turns measured sizes into the dialog's rectangles, from the inside out. The button row and the
 * text beside the icon set the client size, the client plus the frame sets the window, and the
 * window is then centred on the screen.
 */
#include "MessageDialogLayout.h"

#include <algorithm>

namespace ui {

namespace {

// Rounded to the nearest pixel, as the platform's own scaling.
int Scale(int pixelsAt96, int dpi) {
    // Adding 48, half of 96, before dividing rounds: 6 pixels at 120 DPI give 768 / 96 = 8.
    return (pixelsAt96 * dpi + 48) / 96;
}

} // namespace

int MessageTextWrapWidth(int screenWidth) {
    return screenWidth / 2;
}

MessageDialogLayout LayOutMessageDialog(const MessageDialogMeasures& m) {
    const int margin = Scale(12, m.Dpi);
    const int gap = Scale(8, m.Dpi);
    const int buttonGap = Scale(6, m.Dpi);
    const int buttonHeight = m.FontHeight + Scale(9, m.Dpi);

    std::vector<int> buttonWidths;
    int buttonsWidth = 0;
    for (const int textWidth : m.ButtonTextWidths) {
        buttonWidths.push_back(std::max(Scale(75, m.Dpi), textWidth + 2 * gap));
        buttonsWidth += buttonWidths.back();
    }
    // The size is cast to int before subtracting, so that no buttons give 0 gaps instead of a
    // wrapped unsigned count.
    buttonsWidth += buttonGap * std::max(0, static_cast<int>(buttonWidths.size()) - 1);

    const int iconSize = m.IconSize.value_or(0);
    const int textLeft = margin + (m.IconSize ? iconSize + margin : 0);
    const int contentHeight = std::max(m.TextHeight, iconSize);
    const int buttonsTop = margin + contentHeight + margin;

    MessageDialogLayout layout;
    layout.Client = {0, 0, std::max(textLeft + m.TextWidth + margin, buttonsWidth + 2 * margin),
                     buttonsTop + buttonHeight + margin};
    if (m.IconSize)
        layout.Icon = TRect::FromSize(margin, margin, iconSize, iconSize);
    // Text shorter than the icon is centred against it: at 96 DPI, 16 pixels beside a 32-pixel
    // icon start at 12 + 8 = 20.
    layout.Text = TRect::FromSize(textLeft, margin + (contentHeight - m.TextHeight) / 2,
                                  m.TextWidth, m.TextHeight);
    // Never less than the margin, since the client is at least the button row plus two margins
    // wide.
    int x = (layout.Client.Width() - buttonsWidth) / 2;
    for (const int width : buttonWidths) {
        layout.Buttons.push_back(TRect::FromSize(x, buttonsTop, width, buttonHeight));
        x += width + buttonGap;
    }

    const int width = layout.Client.Width() + m.Frame.Width();
    const int height = layout.Client.Height() + m.Frame.Height();
    layout.Window =
        TRect::FromSize((m.ScreenWidth - width) / 2, (m.ScreenHeight - height) / 2, width, height);
    return layout;
}

} // namespace ui
