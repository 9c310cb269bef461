/*
 * Drives the running palette and its two rulers with randomly drawn user actions and checks after
 * each that the program did what a model of it predicts. Do runs one action: it draws its choices
 * from FSoakInput, finds a point no ruler hides, acts through X, then updates FRulers, the counts
 * and the log. An action returns false when it found nothing to act on, and true once it has
 * acted, even if a check failed, since failures go to the test framework. ReadPaletteLayout has to
 * run before anything that looks up a control, and EndThroughX closes the program as the last
 * step.
 */
#include "SoakActions.h"

#include <X11/keysym.h>
#include <algorithm>
#include <iterator>

namespace e2e::soak {

// Keeps the client area's distance from the palette's outer corner, so that later lookups need
// only the outer rectangle. FControls is filled here, and OnScreenRect throws for a name that is
// not in it.
void SoakActions::ReadPaletteLayout() {
    const Rect client = PaletteClientArea();
    FClientOffset = {client.X - FPaletteOuter.X, client.Y - FPaletteOuter.Y};
    for (const auto places : kLayout)
        for (const auto& [caption, at96] : places)
            FControls[caption] = at96;
}

// Asks for the palette's position on each call, because CaptionDrag moves it. With the outer
// corner at (100, 50), a client offset of (3, 22) and a control at (8, 146), the result starts at
// (111, 218).
Rect SoakActions::OnScreenRect(const std::string& control) {
    const Rect outer = PaletteOuter();
    const Rect& c = FControls.at(control);
    return {outer.X + FClientOffset.first + c.X, outer.Y + FClientOffset.second + c.Y, c.Width,
            c.Height};
}

// Draws points in the part of the ruler's box that lies on the screen until one would really hit
// this ruler: not within 2 pixels of the palette, nor within 1 pixel of the other ruler while that
// is shown. After 100 misses it gives up with nullopt, so a ruler that is almost wholly covered
// makes the action fail, not loop.
std::optional<Point> SoakActions::PressPoint(const Ruler& ruler) {
    const Rect box = ruler.Box();
    const Rect palette = Inflated(PaletteOuter(), 2);
    const Ruler& other = FRulers.Other(ruler);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const Point p{
            FSoakInput->Random(std::max(0, box.X), std::min(kScreenWidth, box.Right()) - 1),
            FSoakInput->Random(std::max(0, box.Y), std::min(kScreenHeight, box.Bottom()) - 1)};
        if (OnScreen(p) && !palette.Contains(p.first, p.second) &&
            !(other.Visible && Inflated(other.Box(), 1).Contains(p.first, p.second)))
            return p;
    }
    return std::nullopt;
}

// The pointer leads into FRulers itself, so what callers change through it changes the model. With
// both rulers hidden it is null.
Ruler* SoakActions::ShownRuler() {
    std::vector<Ruler*> shown;
    for (Ruler* r : {&FRulers.H, &FRulers.V})
        if (r->Visible)
            shown.push_back(r);
    return shown.empty() ? nullptr
                         : shown[FSoakInput->Random(0, static_cast<int>(shown.size()) - 1)];
}

bool SoakActions::DragRuler(bool snap) {
    Ruler* ruler = ShownRuler();
    if (!ruler)
        return false;
    const auto grab = PressPoint(*ruler);
    if (!grab)
        return false;
    // The grabbed point stays under the pointer for the whole drag, so the ruler's corner ends at
    // the drop point minus g.
    const Point g{grab->first - ruler->Left, grab->second - ruler->Top};
    // Kept where it can be grabbed and read again.
    const int maxLeft = ruler->Horizontal ? 900 : 960;
    const int maxTop = ruler->Horizontal ? 700 : 640;
    // A horizontal ruler grabbed 50 pixels from its left is dropped at x = 950 at most, which
    // leaves its corner at 900. Small values may put the corner beyond the left or top edge; the
    // model stops it at 0 below.
    Point drop{FSoakInput->Random(0, std::min(kScreenWidth - 1, maxLeft + g.first)),
               FSoakInput->Random(0, std::min(kScreenHeight - 1, maxTop + g.second))};
    // Aims for the L: the horizontal ruler's corner goes 10 to 30 pixels right of and above the
    // vertical one's, whichever of the two is dragged. With the vertical ruler at (200, 300), dx =
    // 10 and dy = 20, the horizontal one is brought to (210, 280).
    if (snap) {
        const Ruler& other = FRulers.Other(*ruler);
        const int dx = FSoakInput->Random(10, 30);
        const int dy = FSoakInput->Random(10, 30);
        const Point place = ruler->Horizontal ? Point{other.Left + dx, other.Top - dy}
                                              : Point{other.Left - dx, other.Top + dy};
        drop = {std::clamp(place.first + g.first, 0, kScreenWidth - 1),
                std::clamp(place.second + g.second, 0, kScreenHeight - 1)};
    } else if (FSoakInput->Random(0, 3) == 0) {
        (FSoakInput->Random(0, 1) == 0 ? drop.first : drop.second) = 0;
    }
    FSoakInput->Glide(*grab, FSoakInput->Random(3, 15));
    FInput->Press(1);
    // A detour through a random point while the button is held; the model counts only the final
    // drop.
    FSoakInput->Glide(
        {FSoakInput->Random(0, kScreenWidth - 1), FSoakInput->Random(0, kScreenHeight - 1)},
        FSoakInput->Random(3, 20));
    FSoakInput->Glide(drop, FSoakInput->Random(3, 20));
    FInput->Release(1);
    // Grabbed at 50 and dropped at x = 20, the corner would be at -30, and the model expects 0.
    ruler->Left = std::max(0, drop.first - g.first);
    ruler->Top = std::max(0, drop.second - g.second);
    ++FCounts["ruler drags"];
    Log(std::string(ruler->Horizontal ? "horizontal" : "vertical") + " ruler dragged from " +
        Text(*grab) + " to " + Text(drop));
    // Snap is applied before Answers is handed the ruler, so that the model already includes it. A
    // snapped drag is not also counted as one ending at an edge.
    if (FRulers.Snap(*ruler))
        ++FCounts["snaps into the L"];
    else if (ruler->Left == 0 || ruler->Top == 0)
        ++FCounts["ruler drags ending at the left or top edge"];
    EXPECT_TRUE(Answers(std::nullopt, ruler)) << "after a drag";
    return true;
}

// A right press moves no pointer while held, yet it can still bring the ruler into the L, so the
// model goes through the same Snap step as after a drag.
bool SoakActions::RightPress() {
    Ruler* ruler = ShownRuler();
    if (!ruler)
        return false;
    const auto at = PressPoint(*ruler);
    if (!at)
        return false;
    FSoakInput->Glide(*at, FSoakInput->Random(3, 15));
    FInput->Press(3);
    FInput->Release(3);
    ++FCounts["right presses"];
    Log("right press at " + Text(*at));
    if (FRulers.Snap(*ruler))
        ++FCounts["snaps into the L"];
    EXPECT_TRUE(Answers(std::nullopt, ruler)) << "after a right press";
    return true;
}

// Draws only from the middle half of the control, away from its borders: a width of 20 gives
// offsets 5 to 15. The result is nullopt if 20 draws all fall off the screen or under a ruler.
std::optional<Point> SoakActions::ClickablePoint(const std::string& control) {
    const Rect r = OnScreenRect(control);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Point p{r.X + FSoakInput->Random(r.Width / 4, r.Width * 3 / 4),
                      r.Y + FSoakInput->Random(r.Height / 4, r.Height * 3 / 4)};
        if (OnScreen(p) && !FRulers.Cover(p))
            return p;
    }
    return std::nullopt;
}

::testing::AssertionResult SoakActions::ClickPalette(Point at, unsigned button) {
    // The program has to answer before it is clicked; otherwise no click is sent and the caller
    // reports the failure.
    if (auto answered = Answers(at); !answered)
        return answered;
    FSoakInput->Click(at, button);
    return ::testing::AssertionSuccess();
}

bool SoakActions::ToggleBox() {
    static const char* const kBoxes[] = {"横ライン表示", "縦ライン表示", "横定規表示",
                                         "縦定規表示"};
    const int which = FSoakInput->Random(0, 3);
    // Only the two ruler boxes have a counterpart in the model; for the line boxes the pointer
    // stays null and nothing is tracked.
    Ruler* ruler = which == 2 ? &FRulers.H : which == 3 ? &FRulers.V : nullptr;
    // One ruler stays shown, for the readout that tells that the program answers.
    if (ruler && ruler->Visible && !FRulers.Other(*ruler).Visible)
        return false;
    const auto at = ClickablePoint(kBoxes[which]);
    if (!at)
        return false;
    EXPECT_TRUE(ClickPalette(*at));
    if (ruler)
        ruler->Visible = !ruler->Visible;
    ++FCounts["check-box toggles"];
    Log(std::string("check box ") + kBoxes[which] + " clicked at " + Text(*at));
    return true;
}

bool SoakActions::ColourDialog(bool confirm) {
    const std::string swatch = "Shape" + std::to_string(FSoakInput->Random(1, 4));
    const unsigned button = static_cast<unsigned>(FSoakInput->Random(1, 3));
    const Rgb colour =
        kPureColours[FSoakInput->Random(0, static_cast<int>(std::size(kPureColours)) - 1)];
    // Two ways to confirm, three to cancel; the number indexes the name tables below and has to
    // match the branches that carry the answer out.
    const int answer = FSoakInput->Random(0, confirm ? 1 : 2);
    const auto at = ClickablePoint(swatch);
    if (!at)
        return false;
    // Taken before the click, so that the dialog can be told from windows already open.
    const auto before = Shown();
    EXPECT_TRUE(ClickPalette(*at, button));
    const auto dialog = WaitForNewWindow(before);
    if (!dialog) {
        ADD_FAILURE() << "no colour dialog after a release on " << swatch << ":" << ShownText();
        return true;
    }
    // A colour is picked before cancelling too, so a cancelled dialog also has a changed choice to
    // discard.
    if (auto picked = PickColour(*dialog, colour); !picked) {
        ADD_FAILURE() << picked.message() << " after a release on " << swatch << ": "
                      << Described(*dialog);
        FBoxes.push_back(Described(*dialog));
        return true;
    }
    const bool exe = Program() == Build::Exe;
    static const char* const kConfirm[2][2] = {{"OK", "Enter"}, {"Select", "Alt+S"}};
    static const char* const kCancel[2][3] = {{"キャンセル", "Escape", "the close box"},
                                              {"Alt+C", "Escape", "the close box"}};
    Log("colour dialog from " + swatch + " (button " + std::to_string(button) + "), " +
        (confirm ? std::string("colour ") + ToString(colour) + " confirmed with " +
                       kConfirm[exe ? 0 : 1][answer]
                 : std::string("cancelled with ") + kCancel[exe ? 0 : 1][answer]));
    if (confirm) {
        EXPECT_TRUE(ConfirmColourDialog(*dialog, answer == 0));
    } else {
        EXPECT_TRUE(answer == 0   ? CancelColourDialog(*dialog)
                    : answer == 1 ? PressKeyIn(*dialog, XK_Escape)
                                  : ClickCloseBoxOf(*dialog));
    }
    EXPECT_TRUE(WaitUntilGone(*dialog));
    if (confirm) {
        // The swatch shows the colour, the key colour one step off, where the overlay leaves
        // it free.
        const Rgb shown = colour == Rgb::FromHex(0xFF00FF) ? Rgb::FromHex(0xFE01FE) : colour;
        const Rect r = OnScreenRect(swatch);
        // Leaves out a 3-pixel border: a 13 x 13 swatch is read as the 7 x 7 inside it.
        const Rect inner{r.X + 3, r.Y + 3, r.Width - 6, r.Height - 6};
        if (!FRulers.Cover({inner.X, inner.Y}) && !FRulers.Cover({inner.Right(), inner.Y}) &&
            !FRulers.Cover({inner.X, inner.Bottom()}) &&
            !FRulers.Cover({inner.Right(), inner.Bottom()})) {
            const auto painted = WaitForColourIn(X(), inner, shown);
            if (!painted)
                KeepScreen();
            EXPECT_TRUE(painted) << swatch;
        }
    }
    ++FCounts[confirm ? "colour dialogs confirmed" : "colour dialogs cancelled"];
    return true;
}

bool SoakActions::UsageBox() {
    const auto at = ClickablePoint("?");
    if (!at)
        return false;
    const int answer = FSoakInput->Random(0, 3);
    const auto before = Shown();
    EXPECT_TRUE(ClickPalette(*at));
    const auto box = WaitForNewWindow(before);
    if (!box) {
        ADD_FAILURE() << "no usage box after a click on \"?\":" << ShownText();
        return true;
    }
    // A new window alone proves little, as an error box would be one too. Only the expected first
    // line of text counts; any other box is recorded in FBoxes and left open.
    const auto text = DialogText(*box);
    if (!text || !text->starts_with("Quorvel v1.0.0.2\n")) {
        ADD_FAILURE() << "a box in place of the usage text: " << Described(*box);
        FBoxes.push_back(Described(*box));
        return true;
    }
    static const char* const kClose[] = {"Enter", "Escape", "OK", "the close box"};
    Log(std::string("usage box, closed with ") + kClose[answer]);
    switch (answer) {
    case 0:
        EXPECT_TRUE(PressKeyIn(*box, XK_Return));
        break;
    case 1:
        EXPECT_TRUE(PressKeyIn(*box, XK_Escape));
        break;
    case 2:
        EXPECT_TRUE(ClickButtonIn(*box, "OK"));
        break;
    default:
        EXPECT_TRUE(ClickCloseBoxOf(*box));
    }
    EXPECT_TRUE(WaitUntilGone(*box));
    ++FCounts["usage boxes"];
    return true;
}

// Without a caption there is nothing to grab, and CaptionDrag asks X to move the window instead.
bool SoakActions::HasCaption() {
    return Program() == Build::Exe || FDesktop->Manager() != WindowManager::None;
}

bool SoakActions::CaptionDrag() {
    const Rect outer = PaletteOuter();
    // Half the height above the client area, slightly lowered: an offset of 22 gives (22 + 3) / 2
    // = 12 pixels below the outer top.
    const int captionY = outer.Y + (FClientOffset.second + 3) / 2;
    std::optional<Point> grab;
    for (int attempt = 0; attempt < 20 && !grab; ++attempt) {
        const Point p{outer.X + FSoakInput->Random(6, outer.Width - 30), captionY};
        if (!FRulers.Cover(p))
            grab = p;
    }
    if (!grab)
        return false;
    const Point g{grab->first - outer.X, grab->second - outer.Y};
    Point drop{FSoakInput->Random(0, kScreenWidth - 1), FSoakInput->Random(0, kScreenHeight - 1)};
    // Half of the drags end with the pointer on one of the four screen edges, where the palette's
    // position gets limited.
    if (FSoakInput->Random(0, 1) == 0) {
        switch (FSoakInput->Random(0, 3)) {
        case 0:
            drop.first = 0;
            break;
        case 1:
            drop.second = 0;
            break;
        case 2:
            drop.first = kScreenWidth - 1;
            break;
        default:
            drop.second = kScreenHeight - 1;
        }
    }
    if (auto answered = Answers(*grab); !answered) {
        ADD_FAILURE() << answered.message();
        return true;
    }
    // The same draws in either build, so that the seed goes on alike.
    const Point via{FSoakInput->Random(0, kScreenWidth - 1),
                    FSoakInput->Random(0, kScreenHeight - 1)};
    const int toVia = FSoakInput->Random(3, 20);
    const int toDrop = FSoakInput->Random(3, 20);
    if (HasCaption()) {
        FSoakInput->Glide(*grab, 1);
        FInput->Press(1);
        FSoakInput->Glide(via, toVia);
        FSoakInput->Glide(drop, toDrop);
        FInput->Release(1);
    } else {
        RequestMove(X(), FPalette->Id, drop.first - g.first, drop.second - g.second);
    }
    // The palette is expected to stay wholly on the screen. Grabbed at (40, 12) and dropped at
    // (10, 5), its corner would be at (-30, -7) and should stand at (0, 0).
    const Rect expected{std::clamp(drop.first - g.first, 0, kScreenWidth - outer.Width),
                        std::clamp(drop.second - g.second, 0, kScreenHeight - outer.Height),
                        outer.Width, outer.Height};
    Rect now;
    // Polled, since the move arrives some time after the input; now keeps the last rectangle read
    // for the failure message.
    EXPECT_TRUE(PollUntil([&] { return (now = PaletteOuter()) == expected; }, Deadline()))
        << "the palette, dropped with its corner at (" << drop.first - g.first << ", "
        << drop.second - g.second << "), stands at " << now << ", not at " << expected;
    ++FCounts["caption drags"];
    Log(HasCaption() ? "palette's caption dragged from " + Text(*grab) + " to " + Text(drop)
                     : "palette asked to move its corner to " +
                           Text({drop.first - g.first, drop.second - g.second}));
    if (expected.X != drop.first - g.first || expected.Y != drop.second - g.second)
        ++FCounts["caption drags stopped at an edge"];
    return true;
}

bool SoakActions::Do(Action action) {
    switch (action) {
    case Action::Drag:
        return DragRuler(false);
    case Action::SnapDrag:
        return DragRuler(true);
    case Action::RightPress:
        return RightPress();
    case Action::ToggleBox:
        return ToggleBox();
    case Action::ColourConfirmed:
        return ColourDialog(true);
    case Action::ColourCancelled:
        return ColourDialog(false);
    case Action::UsageBox:
        return UsageBox();
    case Action::CaptionDrag:
        return CaptionDrag();
    }
    return false;
}

std::optional<int> SoakActions::EndThroughX() {
    // Rulers moved off "x", if they lie over it.
    const auto free = [&] { return ClickablePoint("x"); };
    // At most 20 drags to uncover the control. With both rulers shown, about one in three is a
    // snap drag, so the ending can also start from the L.
    for (int tries = 0; tries < 20 && !free(); ++tries) {
        Ruler* ruler = ShownRuler();
        if (FRulers.H.Visible && FRulers.V.Visible && FSoakInput->Random(0, 2) == 0)
            DragRuler(true);
        else if (ruler)
            DragRuler(false);
    }
    const auto at = free();
    if (!at) {
        ADD_FAILURE() << "the rulers cover \"x\"";
        return std::nullopt;
    }
    const auto before = Shown();
    EXPECT_TRUE(ClickPalette(*at));
    const auto question = WaitForNewWindow(before);
    if (!question || question->Title != "確認") {
        ADD_FAILURE() << "no question after \"x\": "
                      << (question ? Described(*question) : ShownText());
        return std::nullopt;
    }
    EXPECT_TRUE(ClickButtonIn(*question, "OK"));
    // The question counts as known, so that only a further window is taken for an unexpected box
    // while the program ends.
    auto known = before;
    known.push_back(question->Id);
    const auto [box, exitCode] = WaitForEndOrBox(known);
    if (box) {
        FBoxes.push_back(Described(*box));
        ADD_FAILURE() << "a box at the program's end: " << FBoxes.back();
    }
    // Holds no value if the program did not end, which the caller has to tell from an exit code of
    // 0.
    return exitCode;
}

} // namespace e2e::soak
