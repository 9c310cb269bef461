// The message dialog's geometry: the text wrapped at half the screen beside the icon, the
// buttons' row centred below, everything inside the dialog, the dialog centred on the screen,
// margins and button widths scaled to the DPI.
#include "ui/MessageDialogLayout.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace ui;

namespace {

// What the platform's word wrap gives for a text of `naturalWidth` pixels on one line: lines no
// wider than the wrap width, as many as it takes.
void MeasureText(MessageDialogMeasures& m, int naturalWidth, int lineHeight) {
    const int wrap = MessageTextWrapWidth(m.ScreenWidth);
    const int lines = (naturalWidth + wrap - 1) / wrap;
    m.TextWidth = std::min(naturalWidth, wrap);
    m.TextHeight = lines * lineHeight;
}

bool Inside(const TRect& inner, const TRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

bool Overlap(const TRect& a, const TRect& b) {
    return !a.Intersect(b).IsEmpty();
}

TEST(MessageDialogLayout, TextWithinHalfTheScreenButtonsCentredDialogCentred) {
    struct Case {
        const char* what;
        int dpi;
        int screenWidth;
        int screenHeight;
        int naturalTextWidth; // on one line; long texts are wider than half the screen
        bool icon;
        std::vector<int> buttonTextWidths;
        int margin;         // 12 pixels at 96 dpi
        int minButtonWidth; // 75 pixels at 96 dpi
    };
    const Case cases[] = {
        {"short text, one button", 96, 1920, 1080, 180, false, {16}, 12, 75},
        {"short text, icon, two buttons", 96, 1920, 1080, 180, true, {40, 60}, 12, 75},
        {"buttons wider than the text", 96, 1024, 768, 20, true, {120, 30}, 12, 75},
        {"long text, icon, two buttons", 96, 1280, 1024, 1500, true, {40, 60}, 12, 75},
        {"long text, one button", 144, 1920, 1080, 2500, false, {24}, 18, 113},
        {"short text, icon, two buttons", 144, 2560, 1440, 270, true, {60, 90}, 18, 113},
        {"odd sizes everywhere", 144, 1367, 769, 333, true, {7, 151}, 18, 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << " at " << c.dpi << " dpi");
        MessageDialogMeasures m;
        m.Dpi = c.dpi;
        m.ScreenWidth = c.screenWidth;
        m.ScreenHeight = c.screenHeight;
        const int lineHeight = c.dpi / 6;
        MeasureText(m, c.naturalTextWidth, lineHeight);
        if (c.icon)
            m.IconSize = c.dpi / 3;
        m.FontHeight = lineHeight;
        m.ButtonTextWidths = c.buttonTextWidths;
        m.Frame = {-4, -27, 4, 4};

        const MessageDialogLayout layout = LayOutMessageDialog(m);
        const TRect& client = layout.Client;

        // The text: no wider than half the screen, a margin in from the edges, beside the icon
        // and centred on it when it is the shorter of the two.
        EXPECT_LE(layout.Text.Width(), c.screenWidth / 2);
        EXPECT_EQ(layout.Text.Width(), m.TextWidth);
        EXPECT_EQ(layout.Text.Height(), m.TextHeight);
        EXPECT_LE(layout.Text.Right, client.Right - c.margin);
        ASSERT_EQ(layout.Icon.has_value(), c.icon);
        if (layout.Icon) {
            EXPECT_EQ(*layout.Icon,
                      TRect::FromSize(c.margin, c.margin, m.IconSize.value(), m.IconSize.value()));
            EXPECT_EQ(layout.Text.Left, layout.Icon->Right + c.margin);
        } else {
            EXPECT_EQ(layout.Text.Left, c.margin);
        }
        if (layout.Icon && layout.Text.Height() < layout.Icon->Height()) {
            EXPECT_LE(std::abs(layout.Text.Top + layout.Text.Bottom - layout.Icon->Top -
                               layout.Icon->Bottom),
                      1);
        } else {
            EXPECT_EQ(layout.Text.Top, c.margin);
        }

        // The buttons: one row, left to right, each holding its caption, the row centred below
        // the text and the icon.
        ASSERT_EQ(layout.Buttons.size(), c.buttonTextWidths.size());
        const int contentBottom =
            std::max(layout.Text.Bottom, layout.Icon ? layout.Icon->Bottom : 0);
        for (std::size_t i = 0; i < layout.Buttons.size(); ++i) {
            const TRect& button = layout.Buttons[i];
            EXPECT_EQ(button.Top, contentBottom + c.margin);
            EXPECT_EQ(button.Height(), layout.Buttons.front().Height());
            EXPECT_GT(button.Height(), m.FontHeight);
            EXPECT_GE(button.Width(), c.minButtonWidth);
            EXPECT_GT(button.Width(), c.buttonTextWidths[i]);
            if (i > 0) {
                EXPECT_GT(button.Left, layout.Buttons[i - 1].Right);
            }
            EXPECT_TRUE(Inside(button, client)) << button;
            EXPECT_FALSE(Overlap(button, layout.Text));
        }
        const int leftSpace = layout.Buttons.front().Left - client.Left;
        const int rightSpace = client.Right - layout.Buttons.back().Right;
        EXPECT_LE(std::abs(leftSpace - rightSpace), 1);
        EXPECT_GE(std::min(leftSpace, rightSpace), c.margin);
        EXPECT_EQ(client.Bottom - layout.Buttons.front().Bottom, c.margin);

        EXPECT_TRUE(Inside(layout.Text, client)) << layout.Text;
        if (layout.Icon) {
            EXPECT_TRUE(Inside(*layout.Icon, client));
            EXPECT_FALSE(Overlap(*layout.Icon, layout.Text));
        }

        // The dialog: its client area in its frame, centred on the screen.
        EXPECT_EQ(layout.Window.Width(), client.Width() + m.Frame.Width());
        EXPECT_EQ(layout.Window.Height(), client.Height() + m.Frame.Height());
        EXPECT_LE(std::abs(layout.Window.Left - (c.screenWidth - layout.Window.Right)), 1);
        EXPECT_LE(std::abs(layout.Window.Top - (c.screenHeight - layout.Window.Bottom)), 1);
    }
}

} // namespace
