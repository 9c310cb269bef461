// What a person does with the program over a day, as the soak does it: ruler drags (some
// dropped within the L's reach, some against the screen's edges), right presses on the rulers,
// the palette's four check boxes, colour dialogs opened from the swatches with any button and
// then confirmed or cancelled, the usage box opened and closed, palette caption drags against
// the edges (moves asked by the desktop where the palette has no caption), and at last the end
// through "x" and OK. Each action aims from the model of the
// rulers and moves it as the program moves them, draws its choices from the seeded use, and
// says whether it could run: where the rulers cover what it needs, it does nothing.
#pragma once

#include "SoakChecks.h"

#include <map>
#include <optional>
#include <string>

namespace e2e::soak {

class SoakActions : public SoakChecks {
  protected:
    // The palette's controls in its client area, where its layout puts them.
    void ReadPaletteLayout();

    // False when the action could not run.
    bool Do(Action action);

    // Drags a ruler with the left button: to a random place (now and then against the left or
    // top edge, where it stops), or, with `snap`, to within the L's reach of the other ruler.
    bool DragRuler(bool snap);

    // Ends the program through "x" and OK; returns its exit code, and fails for any box.
    std::optional<int> EndThroughX();

  private:
    // A control's rectangle on the screen, where the palette stands now.
    Rect OnScreenRect(const std::string& control);

    // A point of the ruler to press, off the other ruler and the palette.
    std::optional<Point> PressPoint(const Ruler& ruler);

    Ruler* ShownRuler();

    // A right press and release on a ruler: it comes to the front, and the release runs the
    // snap test.
    bool RightPress();

    // A point well inside the control, if the overlay leaves it free; nothing when the overlay
    // covers the control.
    std::optional<Point> ClickablePoint(const std::string& control);

    // A click on the palette, once the overlay has painted with the pointer elsewhere (and its
    // cross-hair clear of the point).
    ::testing::AssertionResult ClickPalette(Point at, unsigned button = 1);

    bool ToggleBox();

    // Releases a mouse button on a swatch; in the colour dialog that opens, either picks a basic
    // colour and confirms it (OK or Enter), or cancels (キャンセル, Escape or the close box).
    bool ColourDialog(bool confirm);

    // Opens the usage box with "?" and closes it with Enter, Escape, its OK or its close box.
    bool UsageBox();

    // Drags the palette by its caption, half of the time with the pointer to an edge of the
    // screen so that the palette would go past it; it stops inside the screen. Without a
    // caption (the native program without a window manager), the desktop asks for the same move.
    bool CaptionDrag();
    bool HasCaption();

    Point FClientOffset;
    std::map<std::string, Rect> FControls;
};

} // namespace e2e::soak
