// Dragging the rulers with the mouse, the snap into the L on release, the z-order that presses
// leave, and a drag whose mouse capture another program takes.
#include "overlay/OverlayProbe.h"

using namespace ui;
using namespace overlay_probe;

namespace {

// Left of each ruler's paint box, checked to be its image's place too.
TPoint PlaceOf(bool horizontal) {
    TControl& box = horizontal ? *static_cast<TControl*>(Form1->pb3) : *Form1->pb5;
    TControl& image = horizontal ? *static_cast<TControl*>(Form1->Image1) : *Form1->Image2;
    EXPECT_EQ(image.BoundsRect(), box.BoundsRect()) << box.Name << " and its image";
    return {box.Left(), box.Top()};
}

void PlaceRuler(TControl& paintBox, TControl& image, TPoint at) {
    for (TControl* c : {&paintBox, &image}) {
        c->SetLeft(at.X);
        c->SetTop(at.Y);
    }
}

std::vector<std::string> ZOrderNames() {
    std::vector<std::string> names;
    for (const TControl* c : Form1->ZOrder())
        names.push_back(c->Name);
    return names;
}

void Drag(HeadlessRun& run, TPoint from, TPoint to) {
    run.Platform.MouseDown(from, mbLeft);
    run.Platform.MouseMove(to);
    run.Platform.MouseUp(to, mbLeft);
}

TEST(Drag, RulerAndImageFollowTheGrabPointAndStopAtTheLeftAndTopEdges) {
    struct Step {
        TPoint mouse;
        TPoint place;
    };
    struct Case {
        const char* what;
        bool horizontal;
        TPoint press; // grabbed at (76, 10) or (10, 76) of the paint box
        std::vector<Step> moves;
    };
    const Case cases[] = {
        {"horizontal",
         true,
         {100, 10},
         {{{150, 60}, {74, 50}},
          {{40, 60}, {0, 50}},
          {{200, 5}, {124, 0}},
          {{-30, -30}, {0, 0}},
          {{600, 400}, {524, 390}}}},
        {"vertical",
         false,
         {10, 100},
         {{{60, 150}, {50, 74}}, {{60, 40}, {50, 0}}, {{5, 200}, {0, 124}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run(ScreenOf(400, 300));
        run.Start();
        run.Platform.SetCursorPos({300, 250});
        run.Tick();
        run.Platform.MouseDown(c.press, mbLeft);
        EXPECT_TRUE(Form1->Dragging());
        EXPECT_FALSE(Form1->Timer1->Enabled());
        TImage& image = c.horizontal ? *Form1->Image1 : *Form1->Image2;
        for (const Step& s : c.moves) {
            run.Platform.MouseMove(s.mouse);
            EXPECT_EQ(PlaceOf(c.horizontal), s.place)
                << "mouse at " << s.mouse.X << ", " << s.mouse.Y;
            // Repainted inside the move, with no tick: the scale's corner is at the new place.
            if (Form1->Surface().BoundsRect().Contains(s.place)) {
                EXPECT_EQ(run.Overlay(s.place.X, s.place.Y), ScaleAt(image, s.place));
            }
        }
        EXPECT_EQ(Form1->CursorPos(), (TPoint{300, 250}));
        run.Platform.MouseUp(c.moves.back().mouse, mbLeft);
        EXPECT_FALSE(Form1->Dragging());
        EXPECT_TRUE(Form1->Timer1->Enabled());
        EXPECT_EQ(PlaceOf(c.horizontal), c.moves.back().place);
        run.Tick();
        EXPECT_EQ(Form1->CursorPos(), c.moves.back().mouse);
    }
}

TEST(Snap, ReleaseNearTheLMovesTheReleasedRulerBesideTheOther) {
    struct Case {
        const char* what;
        std::vector<std::pair<TPoint, TPoint>> drags; // press point, release point
        TPoint horizontal, vertical;                  // places afterwards
    };
    const Case cases[] = {
        {"dx 9", {{{100, 10}, {85, 10}}}, {9, 0}, {0, 24}},
        {"dx 10", {{{100, 10}, {86, 10}}}, {24, 0}, {0, 24}},
        {"dx 30", {{{100, 10}, {106, 10}}}, {24, 0}, {0, 24}},
        {"dx 31", {{{100, 10}, {107, 10}}}, {31, 0}, {0, 24}},
        {"dy 9", {{{10, 100}, {10, 85}}}, {24, 0}, {0, 9}},
        {"dy 10", {{{10, 100}, {10, 86}}}, {24, 0}, {0, 24}},
        {"dy 30", {{{10, 100}, {10, 106}}}, {24, 0}, {0, 24}},
        {"dy 31", {{{10, 100}, {10, 107}}}, {24, 0}, {0, 31}},
        {"dx 20 in range, dy 45 not",
         {{{10, 100}, {10, 121}}, {{100, 10}, {96, 10}}},
         {20, 0},
         {0, 45}},
        {"vertical ruler into the L of a moved horizontal one",
         {{{100, 10}, {300, 110}}, {{10, 200}, {220, 306}}},
         {224, 100},
         {200, 124}},
        {"horizontal ruler lands at Top -9",
         {{{100, 10}, {300, 10}}, {{10, 100}, {10, 91}}, {{300, 10}, {100, 10}}},
         {24, -9},
         {0, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run(ScreenOf(400, 300));
        run.Start();
        for (const auto& [from, to] : c.drags)
            Drag(run, from, to);
        run.Tick();
        run.Tick();
        EXPECT_EQ(PlaceOf(true), c.horizontal);
        EXPECT_EQ(PlaceOf(false), c.vertical);
    }
}

// Other buttons bring the ruler to the front but start no drag; their release goes to whatever
// ruler lies under the mouse, and that one snaps.
TEST(Snap, RightOrMiddlePressBringsToFrontAndTheRulerUnderTheReleaseSnaps) {
    for (TMouseButton button : {mbRight, mbMiddle}) {
        SCOPED_TRACE(button == mbRight ? "right" : "middle");
        HeadlessRun run(ScreenOf(400, 300));
        run.Start();
        PlaceRuler(*Form1->pb3, *Form1->Image1, {30, 10}); // dx 30, dy 14
        run.Tick();
        run.Platform.MouseDown({10, 200}, button);
        EXPECT_EQ(ZOrderNames(),
                  (std::vector<std::string>{"Image1", "PB1", "pb3", "Image2", "pb5"}));
        EXPECT_FALSE(Form1->Dragging());
        EXPECT_TRUE(Form1->Timer1->Enabled());
        run.Platform.MouseMove({100, 15});
        EXPECT_EQ(PlaceOf(false), (TPoint{0, 24}));
        EXPECT_EQ(PlaceOf(true), (TPoint{30, 10}));
        run.Platform.MouseUp({100, 15}, button);
        EXPECT_EQ(PlaceOf(true), (TPoint{24, 0}));
        EXPECT_EQ(PlaceOf(false), (TPoint{0, 24}));
    }
}

TEST(Snap, LeftClickInTheStartLayoutMovesNothing) {
    struct Case {
        TPoint at;
        std::vector<std::string> zOrder;
    };
    const Case cases[] = {
        {{100, 10}, {"Image2", "PB1", "pb5", "Image1", "pb3"}},
        {{10, 100}, {"Image1", "PB1", "pb3", "Image2", "pb5"}},
        {{24, 24}, {"Image1", "PB1", "pb3", "Image2", "pb5"}}, // the shared pixel: pb5 is in front
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.X << ", " << c.at.Y);
        HeadlessRun run(ScreenOf(400, 300));
        run.Start();
        run.Platform.Click(c.at);
        EXPECT_EQ(ZOrderNames(), c.zOrder);
        EXPECT_EQ(PlaceOf(true), (TPoint{24, 0}));
        EXPECT_EQ(PlaceOf(false), (TPoint{0, 24}));
        EXPECT_FALSE(Form1->Dragging());
        EXPECT_TRUE(Form1->Timer1->Enabled());
    }
}

// Before any press the lines are drawn over both scales (and each marker inverts them); a
// pressed ruler's image lies above them and covers them, its readout still on top.
TEST(ZOrder, PressedRulerCoversTheCrossHairAndTheGapLine) {
    HeadlessRun run(ScreenOf(400, 300));
    run.Start();
    Form2->CB1->SetChecked(true);
    Form2->CB2->SetChecked(true);
    const TPoint mouse{300, 200};
    run.Platform.SetCursorPos(mouse);
    run.Tick();
    EXPECT_EQ(run.Overlay(300, 12), Inverted(kLine));
    EXPECT_EQ(run.Overlay(12, 200), Inverted(kLine));

    Drag(run, {100, 10}, {100, 60}); // horizontal ruler to (24, 50): gap line on column 24
    run.Platform.SetCursorPos(mouse);
    run.Tick();
    ASSERT_EQ(PlaceOf(true), (TPoint{24, 50}));
    EXPECT_EQ(ColumnRuns(300, kLine), (Runs{{0, 50}, {75, 175}, {225, 300}}));
    EXPECT_EQ(run.Overlay(300, 62), Inverted(ScaleAt(*Form1->Image1, {300, 62})));
    EXPECT_EQ(ColumnRuns(24, kLine), (Runs{{25, 50}}));
    EXPECT_EQ(run.Overlay(24, 60), ScaleAt(*Form1->Image1, {24, 60}));
    EXPECT_EQ(run.Overlay(12, 200), Inverted(kLine));

    run.Platform.Click({10, 150}, mbRight);
    run.Platform.SetCursorPos(mouse);
    run.Tick();
    EXPECT_EQ(PlaceOf(false), (TPoint{0, 24}));
    EXPECT_TRUE(ColumnRuns(24, kLine).empty());
    EXPECT_EQ(run.Overlay(24, 40), ScaleAt(*Form1->Image2, {24, 40}));
    EXPECT_EQ(RowRuns(200, kLine), (Runs{{25, 275}, {325, 400}}));
    EXPECT_EQ(run.Overlay(12, 200), Inverted(ScaleAt(*Form1->Image2, {12, 200})));
}

// Another program taking the capture counts as the release of the left button on the dragged
// ruler: the drag ends, the timer runs again and the snap test runs.
TEST(Drag, LostCaptureEndsTheDragLikeARelease) {
    struct Case {
        TPoint to;
        TPoint place;
    };
    const Case cases[] = {{{106, 10}, {24, 0}}, {{226, 10}, {150, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.X);
        HeadlessRun run(ScreenOf(400, 300));
        run.Start();
        run.Platform.MouseDown({100, 10}, mbLeft);
        run.Platform.MouseMove(c.to);
        run.Platform.StealCapture();
        EXPECT_FALSE(Form1->Dragging());
        EXPECT_TRUE(Form1->Timer1->Enabled());
        EXPECT_EQ(PlaceOf(true), c.place);
        run.Platform.MouseMove({c.place.X + 120, 12});
        EXPECT_EQ(PlaceOf(true), c.place);
        run.Tick();
        EXPECT_EQ(Form1->CursorPos(), (TPoint{c.place.X + 120, 12}));
    }
}

} // namespace

// A press on a ruler is always on its marker, which follows the pointer. Over a scale in pure
// green the marker's inversion would be the key colour, see-through and not hit: the press
// would fall through to the window beneath and the ruler could not be grabbed.
TEST(Drag, RulerOnPureGreenIsGrabbedAtItsMarker) {
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        HeadlessRun run(ScreenOf(400, 300));
        run.Start();
        run.Platform.ColorAnswers.push_back(clLime);
        run.Platform.Click(
            run.PaletteClientToScreen({Form2->Shape2->Left() + 6, Form2->Shape2->Top() + 6}));
        ASSERT_EQ(Form2->Shape2->BrushColor(), clLime) << "the scale's background";
        const TPoint press = horizontal ? TPoint{200, 12} : TPoint{12, 200};
        run.Platform.SetCursorPos(press);
        run.Tick();
        EXPECT_EQ(run.Overlay(press.X, press.Y), RGB(0xFE, 0x01, 0xFE)) << "the marker shows";
        EXPECT_EQ(run.Overlay(horizontal ? press.X : 30, horizontal ? 30 : press.Y), kKey)
            << "beyond the ruler the overlay stays see-through";
        Drag(run, press, {press.X + 40, press.Y + 50});
        EXPECT_EQ(PlaceOf(horizontal), (horizontal ? TPoint{64, 50} : TPoint{40, 74}));
    }
}
